#pragma once
// Collects the new list file, its bitmap and, optionally, the level the list is made from.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace pixwright {

class UiServices;

class frmNewList : public QDialog {
  Q_OBJECT

 public:
  explicit frmNewList(UiServices& ui, QWidget* parent = nullptr);

  QString GetListFIle() const { return listFile_; }
  QString GetBitmapFile() const { return bitmapFile_; }
  QString GetLevelFile() const { return levelFile_; }
  bool IsCancelled() const { return cancelled_; }
  bool IsDataFromLevel() const { return fromLevel_; }

 public slots:
  // Closing the window in any way other than OK counts as Cancel.
  void reject() override;

 private:
  void ChooseListFile();
  void ChooseBitmapFile();
  void ChooseLevelFile();
  void ConfirmOk();

  UiServices& ui_;
  QPushButton* cmdList_;
  QLineEdit* txtListFile_;
  QPushButton* cmdBitmap_;
  QLineEdit* txtBitmapFile_;
  QPushButton* cmdLevelFile_;
  QLineEdit* txtLevelFile_;
  QPushButton* cmdOK_;
  QPushButton* cmdCancel_;

  QString listFile_;
  QString bitmapFile_;
  QString levelFile_;
  bool cancelled_ = false;
  bool fromLevel_ = false;
};

}  // namespace pixwright
