/*
 * Stands in for the user in UI tests: a test queues answers ahead, the code under test asks
 * through the UiServices overrides, and each question takes the oldest answer of its own kind. A
 * dialog or message is recorded before its answer is looked up, so even an unscripted one shows in
 * Calls. The kinds have separate queues, so only the call list tells the order across kinds.
 */
#include "support/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>

namespace pixwright {

namespace {

// Picks by preference, not by button order: {No, Cancel} gives Cancel. With neither present the
// first button is used, and Ok when the list is empty.
UiServices::Button CancelAnswer(const std::vector<UiServices::Button>& buttons) {
  using Button = UiServices::Button;
  for (Button candidate : {Button::Cancel, Button::No}) {
    if (std::find(buttons.begin(), buttons.end(), candidate) != buttons.end()) {
      return candidate;
    }
  }
  return buttons.empty() ? Button::Ok : buttons.front();
}

std::string Describe(const ScriptedUiServices::Call& call) {
  QString text = call.kind;
  if (!call.title.isEmpty()) text += " \"" + call.title + "\"";
  if (!call.text.isEmpty()) text += " \"" + call.text + "\"";
  if (!call.dialogClass.isEmpty()) text += " " + call.dialogClass;
  return text.toStdString();
}

}  // namespace

ScriptedUiServices::ScriptedUiServices() : programFolder_(QDir::tempPath()) {}

ScriptedUiServices::~ScriptedUiServices() = default;

void ScriptedUiServices::QueueOpenFile(std::optional<QString> answer) {
  // Stores the cancel case as a flag, so an empty file name stays distinct from a cancel.
  openAnswers_.push_back(FileAnswer{answer.has_value(), answer.value_or(QString())});
}

void ScriptedUiServices::QueueSaveFile(std::optional<QString> answer) {
  saveAnswers_.push_back(FileAnswer{answer.has_value(), answer.value_or(QString())});
}

std::optional<QString> ScriptedUiServices::Take(std::deque<FileAnswer>& answers) {
  // The queue must not be empty; OpenFile and SaveFile check that first. The answer is copied
  // because pop_front destroys the element.
  const FileAnswer answer = answers.front();
  answers.pop_front();
  if (!answer.chosen) return std::nullopt;
  return answer.name;
}

void ScriptedUiServices::QueueMessage(UiServices::Button answer) {
  messageAnswers_.push_back(answer);
}

void ScriptedUiServices::QueueColor(std::optional<QColor> answer) {
  colorAnswers_.push_back(std::move(answer));
}

void ScriptedUiServices::QueueModal(std::function<int(QDialog&)> script) {
  modalScripts_.push_back(std::move(script));
}

std::vector<ScriptedUiServices::Call> ScriptedUiServices::CallsOf(const QString& kind) const {
  std::vector<Call> result;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(result),
               [&](const Call& call) { return call.kind == kind; });
  return result;
}

int ScriptedUiServices::Beeps() const { return static_cast<int>(CallsOf("beep").size()); }

// The destructor does not look for leftovers, so a test that wants every queued answer consumed
// has to assert this itself.
bool ScriptedUiServices::AllAnswersUsed() const {
  return openAnswers_.empty() && saveAnswers_.empty() && messageAnswers_.empty() &&
         colorAnswers_.empty() && modalScripts_.empty();
}

std::optional<QString> ScriptedUiServices::OpenFile(QWidget*, const FileDialogOptions& options) {
  Call call{.kind = "open", .title = options.title, .options = options};
  calls_.push_back(call);
  if (openAnswers_.empty()) {
    // ADD_FAILURE marks the test failed but does not leave the function, so an answer must still
    // be returned.
    ADD_FAILURE() << "unscripted " << Describe(call);
    return std::nullopt;
  }
  return Take(openAnswers_);
}

std::optional<QString> ScriptedUiServices::SaveFile(QWidget*, const FileDialogOptions& options) {
  Call call{.kind = "save", .title = options.title, .options = options};
  calls_.push_back(call);
  if (saveAnswers_.empty()) {
    ADD_FAILURE() << "unscripted " << Describe(call);
    return std::nullopt;
  }
  return Take(saveAnswers_);
}

UiServices::Button ScriptedUiServices::Message(QWidget*, const QString& title, const QString& text,
                                               const std::vector<Button>& buttons, Icon icon) {
  Call call{.kind = "message", .title = title, .text = text, .buttons = buttons, .icon = icon};
  calls_.push_back(call);
  if (messageAnswers_.empty()) {
    ADD_FAILURE() << "unscripted " << Describe(call);
    return CancelAnswer(buttons);
  }
  Button answer = messageAnswers_.front();
  messageAnswers_.pop_front();
  // A mismatched answer is reported yet still returned, and it has already left the queue, so
  // later messages keep their own answers.
  if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) {
    ADD_FAILURE() << "scripted answer is not a button of " << Describe(call);
  }
  return answer;
}

std::optional<QColor> ScriptedUiServices::ChooseColor(QWidget*, const QColor&) {
  Call call{.kind = "color"};
  calls_.push_back(call);
  if (colorAnswers_.empty()) {
    ADD_FAILURE() << "unscripted " << Describe(call);
    return std::nullopt;
  }
  auto answer = colorAnswers_.front();
  colorAnswers_.pop_front();
  return answer;
}

void ScriptedUiServices::Beep() { calls_.push_back(Call{.kind = "beep"}); }

void ScriptedUiServices::SetBusy(bool busy) {
  calls_.push_back(Call{.kind = "busy", .busy = busy});
}

int ScriptedUiServices::ExecModal(QDialog& dialog) {
  Call call{.kind = "modal",
            .title = dialog.windowTitle(),
            .dialogClass = QString::fromLatin1(dialog.metaObject()->className())};
  calls_.push_back(call);
  if (modalScripts_.empty()) {
    ADD_FAILURE() << "unscripted " << Describe(call);
    dialog.reject();
    return QDialog::Rejected;
  }
  // Taken off the queue before it runs, so a script that causes another modal dialog gets the next
  // script rather than itself.
  auto script = std::move(modalScripts_.front());
  modalScripts_.pop_front();
  dialog.show();
  const int result = script(dialog);
  // The script may have closed the dialog already; one left open is hidden here, as a modal dialog
  // would be gone once its run ends.
  if (dialog.isVisible()) dialog.hide();
  return result;
}

}  // namespace pixwright
