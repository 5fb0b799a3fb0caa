#pragma once
// A UiServices for tests: answers from queues in order and records every call, so a test can
// assert the exact dialog or message a user would have seen. An unscripted call fails the
// test and is answered as a cancel.

#include <QDialog>
#include <deque>
#include <functional>

#include "editor/UiServices.h"

namespace pixwright {

class ScriptedUiServices : public UiServices {
 public:
  struct Call {
    QString kind{};  // "open", "save", "message", "color", "beep", "busy", "modal"
    QString title{};
    QString text{};
    std::vector<UiServices::Button> buttons{};
    UiServices::Icon icon = UiServices::Icon::None;
    UiServices::FileDialogOptions options{};
    QString dialogClass{};  // metaObject()->className() of a modal dialog
    bool busy = false;
  };

  ScriptedUiServices();
  ~ScriptedUiServices() override;

  void QueueOpenFile(std::optional<QString> answer);  // nullopt = cancel
  void QueueSaveFile(std::optional<QString> answer);
  void QueueMessage(UiServices::Button answer);
  void QueueColor(std::optional<QColor> answer);
  // The dialog is shown non-modally first so its widgets work; the script's result is
  // ExecModal's result.
  void QueueModal(std::function<int(QDialog&)> script);

  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsOf(const QString& kind) const;
  int Beeps() const;
  bool AllAnswersUsed() const;

  void SetProgramFolder(QString folder) { programFolder_ = std::move(folder); }

  std::optional<QString> OpenFile(QWidget* parent, const FileDialogOptions& options) override;
  std::optional<QString> SaveFile(QWidget* parent, const FileDialogOptions& options) override;
  Button Message(QWidget* parent, const QString& title, const QString& text,
                 const std::vector<Button>& buttons, Icon icon) override;
  std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
  void Beep() override;
  void SetBusy(bool busy) override;
  int ExecModal(QDialog& dialog) override;
  QString ProgramFolder() const override { return programFolder_; }

 private:
  struct FileAnswer {
    bool chosen = false;
    QString name;
  };
  static std::optional<QString> Take(std::deque<FileAnswer>& answers);

  std::deque<FileAnswer> openAnswers_;
  std::deque<FileAnswer> saveAnswers_;
  std::deque<UiServices::Button> messageAnswers_;
  std::deque<std::optional<QColor>> colorAnswers_;
  std::deque<std::function<int(QDialog&)>> modalScripts_;
  std::vector<Call> calls_;
  QString programFolder_;
};

}  // namespace pixwright
