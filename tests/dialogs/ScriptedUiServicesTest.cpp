/*
 * Checks the scripted user interface services: answers queued beforehand are handed out in order,
 * and the calls go into a log that the test reads back. The first test uses up a whole script and
 * compares the log. The second makes calls with nothing queued and expects a test failure plus a
 * cancelling answer.
 */
#include "support/ui/ScriptedUiServices.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "dialogs/frmVersion.h"
#include "support/ui/QtTestApp.h"

namespace pixwright {
namespace {

using Button = UiServices::Button;

TEST(ScriptedUiServices, AnswersInOrderAndRecordsEveryCall) {
  test::EnsureQtApplication();
  ScriptedUiServices ui;
  ui.QueueOpenFile("/a.skt");
  ui.QueueOpenFile(std::nullopt);
  ui.QueueMessage(Button::Cancel);
  ui.QueueColor(QColor(1, 2, 3));
  EXPECT_FALSE(ui.AllAnswersUsed());

  UiServices::FileDialogOptions options;
  options.title = "Pick";
  EXPECT_EQ(ui.OpenFile(nullptr, options), std::optional<QString>("/a.skt"));
  EXPECT_EQ(ui.OpenFile(nullptr, options), std::nullopt);
  EXPECT_EQ(ui.Message(nullptr, "Title", "Text", {Button::Ok, Button::Cancel},
                       UiServices::Icon::Exclamation),
            Button::Cancel);
  EXPECT_EQ(ui.ChooseColor(nullptr, Qt::red), std::optional<QColor>(QColor(1, 2, 3)));
  {
    // The inner block ends the BusyScope before the log is read: its start and its end give the
    // two "busy" entries around "beep".
    BusyScope busy(ui);
    ui.Beep();
  }
  EXPECT_TRUE(ui.AllAnswersUsed());

  std::vector<QString> kinds;
  for (const auto& call : ui.Calls()) kinds.push_back(call.kind);
  EXPECT_EQ(kinds,
            (std::vector<QString>{"open", "open", "message", "color", "busy", "beep", "busy"}));
  const auto message = ui.CallsOf("message").at(0);
  EXPECT_EQ(message.title, "Title");
  EXPECT_EQ(message.text, "Text");
  EXPECT_EQ(message.icon, UiServices::Icon::Exclamation);
  EXPECT_TRUE(ui.CallsOf("busy").at(0).busy);
  EXPECT_FALSE(ui.CallsOf("busy").at(1).busy);
  EXPECT_EQ(ui.Beeps(), 1);
}

TEST(ScriptedUiServices, AnUnscriptedCallFailsTheTestAndCancels) {
  test::EnsureQtApplication();
  ScriptedUiServices ui;
  // Starts as Ok, so the Cancel checked below must come from the call.
  Button answer = Button::Ok;
  // Passes only if exactly one nonfatal failure is raised inside and its text contains the given
  // string.
  EXPECT_NONFATAL_FAILURE(answer = ui.Message(nullptr, "Save?", "Unsaved",
                                              {Button::Ok, Button::Cancel}, UiServices::Icon::None),
                          "unscripted message \"Save?\" \"Unsaved\"");
  EXPECT_EQ(answer, Button::Cancel);

  frmVersion dialog;
  int result = QDialog::Accepted;
  EXPECT_NONFATAL_FAILURE(result = ui.ExecModal(dialog), "pixwright::frmVersion");
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(dialog.IsCancelled());
}

}  // namespace
}  // namespace pixwright
