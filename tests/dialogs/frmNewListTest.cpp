/*
 * Drives the new list dialog through its buttons and reads the outcome from its boxes, its getters
 * and the log of the scripted services. A file button asks the services for a file, and the queued
 * answer shows in the matching box or empties it. OK beeps and moves the focus until a list file
 * and a bitmap are chosen, while the level file stays optional. The last test runs the dialog
 * through ExecModal, with a queued callback acting as the user.
 */
#include "dialogs/frmNewList.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/ui/QtTestApp.h"
#include "support/ui/ScriptedUiServices.h"

namespace pixwright {
namespace {

class NewListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureQtApplication();
    // FileButtons expects this folder back as the initial folder of the file dialogs.
    ui_.SetProgramFolder("/opt/pixwright");
    dialog_ = std::make_unique<frmNewList>(ui_);
    // Shown at once, because the tests click on the buttons and check whether the dialog is still
    // visible.
    dialog_->show();
  }
  // An answer left over means that a file dialog or modal run the test expected did not happen.
  void TearDown() override { EXPECT_TRUE(ui_.AllAnswersUsed()); }

  // ASSERT leaves just this helper, so after a missing button the calling test goes on with the
  // failure recorded.
  void Click(const char* name) {
    auto* button = dialog_->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QLineEdit* Box(const char* name) {
    auto* box = dialog_->findChild<QLineEdit*>(name);
    // ASSERT cannot be used in a function that returns a value, so a missing box is recorded here
    // and comes back as null.
    EXPECT_NE(box, nullptr) << name;
    return box;
  }

  // Declared before the dialog that is built with it, so it is destroyed after it.
  ScriptedUiServices ui_;
  std::unique_ptr<frmNewList> dialog_;
};

TEST_F(NewListTest, Captions) {
  EXPECT_EQ(dialog_->windowTitle(), "New List");
  const std::pair<const char*, const char*> captions[] = {{"cmdList", "List File..."},
                                                          {"cmdBitmap", "Bitmap File..."},
                                                          {"cmdLevelFile", "Level File..."},
                                                          {"cmdOK", "OK"},
                                                          {"cmdCancel", "Cancel"}};
  for (const auto& [name, caption] : captions) {
    auto* button = dialog_->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->text(), caption);
  }
  for (const char* name : {"txtListFile", "txtBitmapFile", "txtLevelFile"}) {
    EXPECT_TRUE(Box(name)->text().isEmpty()) << name;
  }
  // Labels are compared by their text alone, so neither their object names nor their order matter
  // here.
  QStringList labels;
  for (const QLabel* label : dialog_->findChildren<QLabel*>()) labels << label->text();
  // Two blanks after "Level", as the dialog has always shown it.
  for (const char* text :
       {"New List File", "Bitmap File", "Level  File Source of Data",
        "If you want a texture list to modify a certain level, select a level file. If you want "
        "to make a free, stand-alone list, do not select any level file."}) {
    EXPECT_TRUE(labels.contains(text)) << text;
  }
}

// One file button and the options its dialog must carry. The list file is to be created, so it
// asks before overwriting; the bitmap and the level are read, so they must exist.
struct FileButtonCase {
  const char* button;
  const char* box;
  const char* title;
  const char* filter;
  const char* suffix;
  bool fileMustExist;
  bool confirmOverwrite;
};

class FileButtons : public NewListTest, public ::testing::WithParamInterface<FileButtonCase> {};

TEST_P(FileButtons, OpenTheirDialogAndShowTheChoice) {
  const FileButtonCase c = GetParam();
  ui_.QueueOpenFile("/data/chosen.file");
  Click(c.button);
  ASSERT_EQ(ui_.CallsOf("open").size(), 1u);
  const auto& options = ui_.CallsOf("open").front().options;
  EXPECT_EQ(options.title, c.title);
  EXPECT_EQ(options.filter, c.filter);
  EXPECT_EQ(options.filterIndex, 1);
  EXPECT_EQ(options.defaultSuffix, c.suffix);
  EXPECT_EQ(options.initialFolder, "/opt/pixwright");
  EXPECT_TRUE(options.fileName.isEmpty());
  EXPECT_TRUE(options.pathMustExist);
  EXPECT_EQ(options.fileMustExist, c.fileMustExist);
  EXPECT_EQ(options.confirmOverwrite, c.confirmOverwrite);
  EXPECT_EQ(Box(c.box)->text(), "/data/chosen.file");

  // Cancelling the file dialog empties the choice.
  ui_.QueueOpenFile(std::nullopt);
  Click(c.button);
  EXPECT_TRUE(Box(c.box)->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, FileButtons,
    ::testing::Values(FileButtonCase{"cmdList", "txtListFile", "Create New Sunkeep List File",
                                     "SK Texture List (*.skt)|*.skt", "*.SKT", false, true},
                      FileButtonCase{"cmdBitmap", "txtBitmapFile", "Open Texture Bitmap",
                                     "Bitmap (*.bmp)|*.bmp", "*.BMP", true, false},
                      FileButtonCase{"cmdLevelFile", "txtLevelFile", "Open Sunkeep Level",
                                     "SK 2 (*.sk2)|*.sk2", "*.SK2", true, false}),
    [](const auto& info) { return std::string(info.param.button); });

TEST_F(NewListTest, OkNeedsAListFileAndABitmap) {
  // Both files are missing at this point, and the focus goes to the list file, so that one is
  // asked for first.
  Click("cmdOK");
  // Asked of the dialog and not of the application, so the check also works when the test window
  // is not the active one.
  EXPECT_EQ(dialog_->focusWidget(), Box("txtListFile"));
  EXPECT_EQ(ui_.Beeps(), 1);
  EXPECT_TRUE(dialog_->isVisible());

  ui_.QueueOpenFile("/data/new.skt");
  Click("cmdList");
  // With the list file chosen, the complaint moves on to the bitmap. The beep count runs through
  // the whole test, so 2 means one more beep.
  Click("cmdOK");
  EXPECT_EQ(dialog_->focusWidget(), Box("txtBitmapFile"));
  EXPECT_EQ(ui_.Beeps(), 2);
  EXPECT_TRUE(dialog_->isVisible());

  ui_.QueueOpenFile("/data/tiles.bmp");
  Click("cmdBitmap");
  Click("cmdOK");
  // Still 2: the press that is accepted makes no sound.
  EXPECT_EQ(ui_.Beeps(), 2);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog_->IsCancelled());
  EXPECT_EQ(dialog_->GetListFIle(), "/data/new.skt");
  EXPECT_EQ(dialog_->GetBitmapFile(), "/data/tiles.bmp");
  EXPECT_TRUE(dialog_->GetLevelFile().isEmpty());
  EXPECT_FALSE(dialog_->IsDataFromLevel());
}

TEST_F(NewListTest, ALevelCanBeChosenAndRemovedAgain) {
  ui_.QueueOpenFile("/data/city.sk2");
  Click("cmdLevelFile");
  EXPECT_TRUE(dialog_->IsDataFromLevel());
  EXPECT_EQ(dialog_->GetLevelFile(), "/data/city.sk2");
  // Cancelling the file dialog is how a chosen level is taken away again; the flag, the getter and
  // the box must all follow.
  ui_.QueueOpenFile(std::nullopt);
  Click("cmdLevelFile");
  EXPECT_FALSE(dialog_->IsDataFromLevel());
  EXPECT_TRUE(dialog_->GetLevelFile().isEmpty());
  EXPECT_TRUE(Box("txtLevelFile")->text().isEmpty());
}

TEST_F(NewListTest, CancelAndClosingCountAsCancelled) {
  // False while the dialog is still open, so the true below comes from the Cancel button.
  EXPECT_FALSE(dialog_->IsCancelled());
  Click("cmdCancel");
  EXPECT_TRUE(dialog_->IsCancelled());
  EXPECT_FALSE(dialog_->isVisible());

  // A second dialog is needed, as the first is already finished. It is closed as a window, without
  // its Cancel button.
  frmNewList closed(ui_);
  closed.show();
  closed.close();
  EXPECT_TRUE(closed.IsCancelled());
}

TEST_F(NewListTest, RunsModallyThroughTheServices) {
  frmNewList modal(ui_);
  // The answers are handed out in this order, so it has to match the callback below, which presses
  // cmdList before cmdBitmap.
  ui_.QueueOpenFile("/data/a.skt");
  ui_.QueueOpenFile("/data/a.bmp");
  // Runs inside ExecModal while the dialog is shown, and returns the result that the OK button has
  // set, which ExecModal is then expected to give.
  ui_.QueueModal([](QDialog& shown) {
    EXPECT_TRUE(shown.isVisible());
    for (const char* name : {"cmdList", "cmdBitmap", "cmdOK"}) {
      QTest::mouseClick(shown.findChild<QPushButton*>(name), Qt::LeftButton);
    }
    return shown.result();
  });
  EXPECT_EQ(ui_.ExecModal(modal), QDialog::Accepted);
  ASSERT_EQ(ui_.CallsOf("modal").size(), 1u);
  EXPECT_EQ(ui_.CallsOf("modal").front().dialogClass, "pixwright::frmNewList");
  EXPECT_EQ(ui_.CallsOf("modal").front().title, "New List");
  EXPECT_FALSE(modal.IsCancelled());
  EXPECT_EQ(modal.GetListFIle(), "/data/a.skt");
}

}  // namespace
}  // namespace pixwright
