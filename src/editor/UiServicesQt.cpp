/*
 * Answers the editor's requests for dialogs, beeps and the busy cursor with real Qt widgets.
 * OpenFile and SaveFile share RunFileDialog, which translates the option struct, its filter string
 * and its suffix into QFileDialog settings and repeats the dialog until the choice is acceptable.
 * Message maps the interface's buttons and icons to Qt's and back. SetBusy counts its nesting in
 * busyDepth_, which Message reads to show a normal pointer during a busy command.
 */
#include "editor/UiServicesQt.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>

namespace pixwright {

namespace {

QMessageBox::StandardButton StandardButtonOf(UiServices::Button button) {
  switch (button) {
    case UiServices::Button::Ok:
      return QMessageBox::Ok;
    case UiServices::Button::Cancel:
      return QMessageBox::Cancel;
    case UiServices::Button::Save:
      return QMessageBox::Save;
    case UiServices::Button::Discard:
      return QMessageBox::Discard;
    case UiServices::Button::Yes:
      return QMessageBox::Yes;
    case UiServices::Button::No:
      return QMessageBox::No;
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new button is not handled.
  return QMessageBox::Ok;
}

QMessageBox::Icon MessageIconOf(UiServices::Icon icon) {
  switch (icon) {
    case UiServices::Icon::None:
      return QMessageBox::NoIcon;
    case UiServices::Icon::Information:
      return QMessageBox::Information;
    case UiServices::Icon::Exclamation:
      return QMessageBox::Warning;
    case UiServices::Icon::Critical:
      return QMessageBox::Critical;
    case UiServices::Icon::Question:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

// Qt keeps override cursors on an application-wide stack, so any wait cursor still pushed here
// would outlive this object. Each call pops one and lowers busyDepth_, which ends the loop.
QtUiServices::~QtUiServices() {
  while (busyDepth_ > 0) SetBusy(false);
}

QStringList QtUiServices::NameFilters(const QString& commonDialogFilter) {
  QStringList result;
  const QStringList parts = commonDialogFilter.split(u'|');
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const QString pattern = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
    // A trailing bar leaves an empty last part after the split; skipping it avoids a blank entry
    // in the filter list.
    if (description.isEmpty() && pattern.isEmpty()) continue;
    // Qt takes the patterns from the parentheses, so a description without them gets them.
    if (!pattern.isEmpty() && !description.contains(u'(')) {
      QString patterns = pattern;
      patterns.replace(u';', u' ');
      description += " (" + patterns + ")";
    }
    result << description;
  }
  return result;
}

// Strips at most one star and then one dot, in that order: "*.SKT" becomes ".SKT" and then "SKT".
// A plain "SKT" passes unchanged.
QString QtUiServices::SuffixOf(const QString& defaultExtension) {
  QString suffix = defaultExtension.trimmed();
  if (suffix.startsWith(u'*')) suffix.remove(0, 1);
  if (suffix.startsWith(u'.')) suffix.remove(0, 1);
  return suffix;
}

std::optional<QString> QtUiServices::RunFileDialog(QWidget* parent,
                                                   const FileDialogOptions& options, bool save) {
  QFileDialog dialog(parent, options.title, options.initialFolder);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile also accepts a name that does not exist yet, which a save needs.
  dialog.setFileMode(options.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  const QStringList filters = NameFilters(options.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // filterIndex counts from 1. With two filters, 0 selects the first and 5 the second. The check
    // for an empty list must stay around this, since clamp needs an upper bound of at least 1.
    const int index = std::clamp(options.filterIndex, 1, static_cast<int>(filters.size()));
    dialog.selectNameFilter(filters[index - 1]);
  }
  const QString suffix = SuffixOf(options.defaultSuffix);
  if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
  if (!options.fileName.isEmpty()) dialog.selectFile(options.fileName);
  // Qt confirms overwriting only in its save mode; an open dialog that may name a file to be
  // written asks here instead.
  const bool askHere = options.confirmOverwrite && !save;
  if (!options.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // Each continue runs the same dialog again, so a missing folder or a refused replacement brings
  // the user back to choose another name. Cancelling is the way out without a file.
  for (;;) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    const QString file = chosen.front();
    if (options.pathMustExist && !QFileInfo(file).absoluteDir().exists()) continue;
    if (askHere && QFileInfo::exists(file)) {
      const auto answer = QMessageBox::warning(
          &dialog, options.title,
          QString("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(file).fileName()),
          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
      if (answer != QMessageBox::Yes) continue;
    }
    return QFileInfo(file).absoluteFilePath();
  }
}

std::optional<QString> QtUiServices::OpenFile(QWidget* parent, const FileDialogOptions& options) {
  return RunFileDialog(parent, options, false);
}

std::optional<QString> QtUiServices::SaveFile(QWidget* parent, const FileDialogOptions& options) {
  return RunFileDialog(parent, options, true);
}

UiServices::Button QtUiServices::Message(QWidget* parent, const QString& title, const QString& text,
                                         const std::vector<Button>& buttons, Icon icon) {
  QMessageBox box(MessageIconOf(icon), title, text, QMessageBox::NoButton, parent);
  std::vector<Button> shown = buttons.empty() ? std::vector<Button>{Button::Ok} : buttons;
  for (Button button : shown) box.addButton(StandardButtonOf(button));
  box.setDefaultButton(StandardButtonOf(shown.front()));
  // Closing the box answers Cancel (or No) when offered, else its only button.
  Button closeAnswer = shown.front();
  // Cancel is tried before No, so a box with Yes, No and Cancel closes as Cancel. With neither
  // offered, the first button stands.
  for (Button candidate : {Button::Cancel, Button::No}) {
    if (std::find(shown.begin(), shown.end(), candidate) != shown.end()) {
      closeAnswer = candidate;
      break;
    }
  }
  box.setEscapeButton(StandardButtonOf(closeAnswer));
  // A message that comes in the middle of a busy command is read and answered with the
  // normal pointer, not the wait cursor.
  if (busyDepth_ > 0) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  // Pops the arrow pushed above, so the wait cursor below it on the stack shows again.
  if (busyDepth_ > 0) QApplication::restoreOverrideCursor();
  auto* clicked = box.clickedButton();
  for (Button button : shown) {
    // Translates the pressed button back by comparing standard buttons. When no button was
    // recorded, the loop matches nothing and closeAnswer is returned.
    if (clicked != nullptr && box.standardButton(clicked) == StandardButtonOf(button)) {
      return button;
    }
  }
  return closeAnswer;
}

std::optional<QColor> QtUiServices::ChooseColor(QWidget* parent, const QColor& initial) {
  const QColor chosen = QColorDialog::getColor(initial, parent);
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

void QtUiServices::Beep() { QApplication::beep(); }

// Calls nest: each true pushes a wait cursor and each false pops one, so the pointer returns to
// normal after the outermost scope. A false without a matching true is ignored, which keeps
// cursors pushed by others on the stack.
void QtUiServices::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busyDepth_;
  } else if (busyDepth_ > 0) {
    QApplication::restoreOverrideCursor();
    --busyDepth_;
  }
}

int QtUiServices::ExecModal(QDialog& dialog) { return dialog.exec(); }

QString QtUiServices::ProgramFolder() const { return QCoreApplication::applicationDirPath(); }

}  // namespace pixwright
