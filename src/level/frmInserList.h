#pragma once
// The insertion dialog: picks a list file and a level file and writes a copy of the level with
// the list's four tables in place of its own, next to the level as templevel.sk2.

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace pixwright {

class C_LevelInfo;
class C_ListInfo;
class UiServices;

class frmInserList : public QDialog {
  Q_OBJECT

 public:
  explicit frmInserList(UiServices& ui, QWidget* parent = nullptr);
  ~frmInserList() override;

  const QString& ListFileName() const { return listFileName_; }
  const QString& LevelFileName() const { return levelFileName_; }
  bool ListChosen() const { return listChosen_; }
  bool LevelChosen() const { return levelChosen_; }
  // The file the last successful insertion wrote, or empty.
  const QString& NewFileName() const { return newFileName_; }

  void cmdGetList_Click();
  void cmdGetLevel_Click();
  void cmdInsert_Click();

 private:
  // asking false takes the level named in lblLevel when there is one.
  void ChooseLevel(bool asking);
  void UpdateInsertButton();

  UiServices& ui_;
  QString listFileName_;
  QString levelFileName_;
  QString newFileName_;
  std::unique_ptr<C_ListInfo> list_;
  std::unique_ptr<C_LevelInfo> level_;
  bool listChosen_ = false;
  bool levelChosen_ = false;

  QLabel* lblTextureList_;
  QLabel* lblLevel_;
  QPushButton* cmdGetList_;
  QPushButton* cmdGetLevel_;
  QPushButton* cmdInsert_;
  QPushButton* cmdCancel_;
  QProgressBar* ProgressBar1_;
};

}  // namespace pixwright
