#pragma once
// The real UiServices: Qt's file, message and colour dialogs, beep and busy cursor.

#include <QStringList>

#include "editor/UiServices.h"

namespace pixwright {

class QtUiServices : public UiServices {
 public:
  QtUiServices() = default;
  ~QtUiServices() override;

  std::optional<QString> OpenFile(QWidget* parent, const FileDialogOptions& options) override;
  std::optional<QString> SaveFile(QWidget* parent, const FileDialogOptions& options) override;
  Button Message(QWidget* parent, const QString& title, const QString& text,
                 const std::vector<Button>& buttons, Icon icon) override;
  std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
  void Beep() override;
  void SetBusy(bool busy) override;
  int ExecModal(QDialog& dialog) override;
  QString ProgramFolder() const override;

  // "Desc (*.ext)|*.ext|..." as Qt's name filters, one per description.
  static QStringList NameFilters(const QString& commonDialogFilter);
  // "*.SKT" as "SKT".
  static QString SuffixOf(const QString& defaultExtension);

 private:
  std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogOptions& options,
                                       bool save);

  int busyDepth_ = 0;
};

}  // namespace pixwright
