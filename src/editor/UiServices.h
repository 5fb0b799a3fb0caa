#pragma once
// Every file dialog, message box, colour chooser, beep, busy cursor and modal dialog goes
// through this interface, so tests can answer them from a script and see what a user saw.

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace pixwright {

class UiServices {
 public:
  virtual ~UiServices() = default;

  struct FileDialogOptions {
    QString title;
    QString fileName;       // initial name
    QString filter;         // in the "Description (*.ext)|*.ext" form
    int filterIndex = 1;    // 1-based
    QString defaultSuffix;  // as written in the dialog settings, e.g. "*.SKT"
    QString initialFolder;
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool confirmOverwrite = false;
  };

  // nullopt when the user cancelled.
  virtual std::optional<QString> OpenFile(QWidget* parent, const FileDialogOptions& options) = 0;
  virtual std::optional<QString> SaveFile(QWidget* parent, const FileDialogOptions& options) = 0;

  enum class Icon { None, Information, Exclamation, Critical, Question };
  enum class Button { Ok, Cancel, Save, Discard, Yes, No };
  // The button pressed; closing the box counts as its Cancel (or its only button).
  virtual Button Message(QWidget* parent, const QString& title, const QString& text,
                         const std::vector<Button>& buttons, Icon icon) = 0;

  virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
  virtual void Beep() = 0;
  virtual void SetBusy(bool busy) = 0;
  // Shows a dialog modally; the QDialog result code.
  virtual int ExecModal(QDialog& dialog) = 0;

  // The folder file dialogs start in and where templevel.sk2 goes for a bare level name.
  virtual QString ProgramFolder() const = 0;
};

// Busy cursor for the length of a scope.
class BusyScope {
 public:
  explicit BusyScope(UiServices& ui) : ui_(ui) { ui_.SetBusy(true); }
  ~BusyScope() { ui_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  UiServices& ui_;
};

}  // namespace pixwright
