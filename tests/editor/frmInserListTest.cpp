/*
 * Tests the dialog that inserts a texture list into a level, from the choice of the two files to
 * the new level on disk. Small levels and lists are built in the scratch folder, and file dialogs
 * and messages are answered from a queue. Choosing a list enables Insert and brings in the level
 * the list names, or asks for one when there is none to be found. Insert then writes
 * templevel.sk2, or tells why it cannot and writes nothing.
 */
#include <QFileInfo>
#include <QProgressBar>
#include <QSignalSpy>
#include <algorithm>

#include "EditorTestFixture.h"
#include "core/TextureListDocument.h"
#include "level/C_LevelInfo.h"
#include "level/frmInserList.h"
#include "support/model/LevelBuilder.h"

namespace pixwright::test {
namespace {

using Button = UiServices::Button;

class FrmInserListTest : public EditorTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the application object that the dialog needs and sets the
    // program folder.
    EditorTest::SetUp();
    dialog_ = std::make_unique<frmInserList>(ui_);
    dialog_->show();
  }
  void TearDown() override {
    // Destroyed before the check, so whatever it still asks of the services comes before leftover
    // answers are counted.
    dialog_.reset();
    EXPECT_TRUE(ui_.AllAnswersUsed());
  }

  QString WriteLevel(const QString& name, std::int32_t version) {
    LevelBuilder level(version);
    // The span refers to this object without copying it, so it has to live until the file is
    // written. A single texture is easy to tell from the three in SmallList after an insertion.
    const LevelBuilder::ObjectTexture texture{};
    level.SetTileCount(1).AddRoom().SetObjectTextures(std::span(&texture, 1));
    EXPECT_TRUE(level.WriteFile(StdPath(name)));
    return Path(name);
  }

  // No bitmap is created here, so the list carries just the name t.bmp. An empty level gives a
  // list that names no level.
  QString WriteListFor(const QString& name, const QString& level, std::int32_t version) {
    ListBuilder list = SmallList(Path("t.bmp"), level.toStdString());
    list.Version(version);
    list.WriteTo(StdPath(name));
    return Path(name);
  }

  QPushButton* Insert() { return Child<QPushButton>(*dialog_, "cmdInsert"); }

  std::unique_ptr<frmInserList> dialog_;
};

TEST_F(FrmInserListTest, OpensWithNothingChosenAndInsertDisabled) {
  EXPECT_EQ(dialog_->windowTitle(), "Insert a List into a Level");
  const std::pair<const char*, const char*> captions[] = {{"Label1", "Texture List FileList"},
                                                          {"Label2", "Sunkeep Level File"},
                                                          {"lblTextureList", ""},
                                                          {"lblLevel", ""}};
  for (const auto& [name, text] : captions) EXPECT_EQ(LabelText(*dialog_, name), text) << name;
  EXPECT_EQ(Child<QPushButton>(*dialog_, "cmdGetList")->text(), "Get List...");
  EXPECT_EQ(Child<QPushButton>(*dialog_, "cmdGetLevel")->text(), "Get Level...");
  EXPECT_EQ(Child<QPushButton>(*dialog_, "cmdCancel")->text(), "Cancel");
  EXPECT_EQ(Insert()->text(), "Insert");
  EXPECT_FALSE(Insert()->isEnabled());
  auto* bar = Child<QProgressBar>(*dialog_, "ProgressBar1");
  EXPECT_FALSE(bar->isVisible());
  // The insertion test looks for this value as the end of the bar's way.
  EXPECT_EQ(bar->maximum(), 1000);
}

TEST_F(FrmInserListTest, ControlsSitWhereTheLayoutPutsThem) {
  // Twips, 15 to the pixel.
  struct Place {
    const char* name;
    int left, top, width, height;
  };
  // The progress bar lies in the same strip as cmdInsert and cmdCancel, from 1620 down, so it has
  // to be hidden while those buttons are to be used.
  const Place places[] = {
      {"Label1", 120, 120, 6195, 255},       {"lblTextureList", 120, 420, 6255, 315},
      {"cmdGetList", 6540, 360, 1215, 375},  {"Label2", 120, 840, 6195, 255},
      {"lblLevel", 120, 1140, 6255, 315},    {"cmdGetLevel", 6540, 1080, 1215, 375},
      {"cmdInsert", 5280, 1620, 1215, 375},  {"cmdCancel", 6540, 1620, 1215, 375},
      {"ProgressBar1", 120, 1620, 7635, 375}};
  // The divisions leave no remainder: lblTextureList at 120, 420 with 6255 by 315 becomes 8, 28
  // with 417 by 21 pixels.
  for (const Place& p : places) {
    EXPECT_EQ(Child<QWidget>(*dialog_, p.name)->geometry(),
              QRect(p.left / 15, p.top / 15, p.width / 15, p.height / 15))
        << p.name;
  }
  EXPECT_EQ(dialog_->size(), QSize(7860 / 15, 2130 / 15));
  // Equal limits mean that the user cannot resize the dialog.
  EXPECT_EQ(dialog_->minimumSize(), dialog_->maximumSize());

  // Escape answers like "Cancel".
  QTest::keyClick(dialog_.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
}

TEST_F(FrmInserListTest, FileDialogsStartEmptyInTheProgramFolderAndWantExistingFiles) {
  ui_.QueueOpenFile(std::nullopt);
  Click(*dialog_, "cmdGetList");
  ui_.QueueOpenFile(std::nullopt);
  Click(*dialog_, "cmdGetLevel");
  const auto open = ui_.CallsOf("open");
  ASSERT_EQ(open.size(), 2u);
  // In the order of the clicks above, the list first and then the level.
  const std::pair<const char*, const char*> expected[] = {{"SK (*.skt)|*.skt", "*.SKT"},
                                                          {"SK 2 (*.sk2)|*.sk2", "*.SK2"}};
  EXPECT_EQ(open[0].title, "Open Sunkeep Texture List");
  EXPECT_EQ(open[1].title, "Open Sunkeep Level");
  for (std::size_t i = 0; i < open.size(); ++i) {
    const auto& o = open[i].options;
    EXPECT_EQ(o.filter, expected[i].first) << i;
    EXPECT_EQ(o.defaultSuffix, expected[i].second) << i;
    EXPECT_EQ(o.filterIndex, 1) << i;
    EXPECT_TRUE(o.fileName.isEmpty()) << i;
    EXPECT_EQ(o.initialFolder, dir_.path()) << i;
    EXPECT_TRUE(o.fileMustExist) << i;
  }
  // Nothing chosen: nothing changes.
  EXPECT_FALSE(dialog_->ListChosen());
  EXPECT_FALSE(dialog_->LevelChosen());
  EXPECT_FALSE(Insert()->isEnabled());
}

TEST_F(FrmInserListTest, InsertStaysDisabledUntilAListIsChosen) {
  // A level alone must not enable Insert; the list chosen later in this test does.
  const QString level = WriteLevel("level.sk2", kVersion2);
  ui_.QueueOpenFile(level);
  Click(*dialog_, "cmdGetLevel");
  EXPECT_EQ(LabelText(*dialog_, "lblLevel"), level);
  EXPECT_FALSE(Insert()->isEnabled());
  const auto open = ui_.CallsOf("open");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].title, "Open Sunkeep Level");
  EXPECT_EQ(open[0].options.filter, "SK 2 (*.sk2)|*.sk2");
  EXPECT_TRUE(open[0].options.fileMustExist);

  // One click on cmdGetList opens both file dialogs, so both answers are queued beforehand, the
  // list first. The level chosen earlier does not spare the second question.
  ui_.QueueOpenFile(WriteListFor("list.skt", QString(), kVersion2));
  ui_.QueueOpenFile(std::nullopt);  // the list names no level: asked, and cancelled
  Click(*dialog_, "cmdGetList");
  EXPECT_TRUE(Insert()->isEnabled());
  EXPECT_EQ(LabelText(*dialog_, "lblTextureList"), Path("list.skt"));
  // Cancelling the level keeps the level chosen before, and shows it.
  EXPECT_EQ(LabelText(*dialog_, "lblLevel"), level);
  // Index 1, because the level dialog at the start of the test is entry 0.
  EXPECT_EQ(ui_.CallsOf("open")[1].title, "Open Sunkeep Texture List");
}

TEST_F(FrmInserListTest, AListThatNamesItsLevelNeedsNoLevelDialogAndInsertWritesTheNewLevel) {
  const QString level = WriteLevel("level.sk2", kVersion2);
  // Kept to show afterwards that the source level is unchanged byte for byte.
  const QByteArray levelBefore = Bytes(level);
  ui_.QueueOpenFile(WriteListFor("list.skt", level, kVersion2));
  Click(*dialog_, "cmdGetList");
  EXPECT_EQ(ui_.CallsOf("open").size(), 1u);
  EXPECT_EQ(LabelText(*dialog_, "lblLevel"), level);
  ASSERT_TRUE(Insert()->isEnabled());

  auto* bar = Child<QProgressBar>(*dialog_, "ProgressBar1");
  // Attached before the click, since the bar moves while mouseClick is still running.
  QSignalSpy progress(bar, &QProgressBar::valueChanged);
  ui_.QueueMessage(Button::Ok);
  QTest::mouseClick(Insert(), Qt::LeftButton);

  // The bar moves as the ranges are copied, reaches the end, and goes back to 0.
  std::vector<int> values;
  for (const auto& args : progress) values.push_back(args[0].toInt());
  // At least three are needed: one on the way, 1000 at the end and the return to 0.
  ASSERT_GE(values.size(), 3u);
  EXPECT_TRUE(std::find(values.begin(), values.end(), 1000) != values.end());
  EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](int v) { return v > 0 && v < 1000; }));
  EXPECT_EQ(bar->value(), 0);

  const QString written = Path("templevel.sk2");
  ASSERT_TRUE(QFileInfo::exists(written));
  EXPECT_EQ(dialog_->NewFileName(), written);
  const auto m = LastMessage();
  EXPECT_EQ(m.icon, UiServices::Icon::Information);
  EXPECT_TRUE(m.text.contains(written)) << m.text.toStdString();
  EXPECT_EQ(Bytes(level), levelBefore);
  // The list's three textures now stand where the level had its one.
  C_LevelInfo walk;
  // Walks the written file anew, so the counts come from the disk and not from the dialog. The 3
  // and 2 are the object and sprite textures of SmallList.
  walk.Init(written.toStdString());
  EXPECT_TRUE(walk.WalkComplete()) << walk.StopReason();
  EXPECT_EQ(walk.NumberObjectTexture(), 3);
  EXPECT_EQ(walk.NumberSpriteTexture(), 2);
  EXPECT_FALSE(Child<QProgressBar>(*dialog_, "ProgressBar1")->isVisible());
  const auto busy = ui_.CallsOf("busy");
  // Guards the next line, as back() on an empty vector is undefined. The last call must have
  // switched the busy state off.
  ASSERT_FALSE(busy.empty());
  EXPECT_FALSE(busy.back().busy);
}

TEST_F(FrmInserListTest, VersionsThatDifferAreToldAndNothingIsWritten) {
  // The level has version 3 and the list version 2. The message must show both in hexadecimal with
  // eight digits, so 2D appears as 0000002D.
  const QString level = WriteLevel("level3.sk2", kVersion3);
  ui_.QueueOpenFile(WriteListFor("list.skt", level, kVersion2));
  Click(*dialog_, "cmdGetList");
  ui_.QueueMessage(Button::Ok);
  QTest::mouseClick(Insert(), Qt::LeftButton);

  EXPECT_FALSE(QFileInfo::exists(Path("templevel.sk2")));
  const auto m = LastMessage();
  EXPECT_EQ(m.icon, UiServices::Icon::Exclamation);
  EXPECT_TRUE(m.text.contains("0000002D")) << m.text.toStdString();
  EXPECT_TRUE(m.text.contains("FF180038")) << m.text.toStdString();
  // The name of the new file stays empty when none was written.
  EXPECT_TRUE(dialog_->NewFileName().isEmpty());
}

TEST_F(FrmInserListTest, ALevelThatCannotBeUsedIsToldWithItsReason) {
  QFile junk(Path("junk.sk2"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // The length is given because the text holds zero bytes, where a plain C string would end. The
  // first four bytes, lowest first, make 0x2D, the version of the list, so the versions agree and
  // the insertion fails on content that breaks off one byte later. That is why the icon is
  // Critical and not Exclamation.
  junk.write(QByteArray("\x2D\x00\x00\x00\x01", 5));
  junk.close();
  ui_.QueueOpenFile(WriteListFor("list.skt", Path("junk.sk2"), kVersion2));
  Click(*dialog_, "cmdGetList");
  ui_.QueueMessage(Button::Ok);
  QTest::mouseClick(Insert(), Qt::LeftButton);

  EXPECT_FALSE(QFileInfo::exists(Path("templevel.sk2")));
  const auto m = LastMessage();
  EXPECT_EQ(m.icon, UiServices::Icon::Critical);
  EXPECT_TRUE(m.text.startsWith("Nothing was written.")) << m.text.toStdString();
  // More than two characters must follow the opening sentence, so a message without a reason
  // fails.
  EXPECT_GT(m.text.size(), QString("Nothing was written.").size() + 2);
}

TEST_F(FrmInserListTest, ALevelTheListNamesButThatIsGoneIsAskedFor) {
  const QString level = WriteLevel("here.sk2", kVersion2);
  // No file moved.sk2 is written, so the name in the list leads nowhere and the level dialog has
  // to open within the same click.
  ui_.QueueOpenFile(WriteListFor("list.skt", Path("moved.sk2"), kVersion2));
  ui_.QueueOpenFile(level);
  Click(*dialog_, "cmdGetList");
  const auto open = ui_.CallsOf("open");
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[1].title, "Open Sunkeep Level");
  EXPECT_EQ(LabelText(*dialog_, "lblLevel"), level);
  EXPECT_EQ(dialog_->LevelFileName(), level);
  EXPECT_TRUE(Insert()->isEnabled());
}

TEST_F(FrmInserListTest, AListThatCannotBeReadIsToldAndNotChosen) {
  // Both answers belong to the click below: the file dialog returns a path with no file behind it,
  // then the error message is closed.
  ui_.QueueOpenFile(Path("nothere.skt"));
  ui_.QueueMessage(Button::Ok);
  Click(*dialog_, "cmdGetList");
  EXPECT_TRUE(LastMessage().text.contains(Path("nothere.skt"))) << LastMessage().text.toStdString();
  EXPECT_EQ(LastMessage().icon, UiServices::Icon::Critical);
  // A list that cannot be read must leave no trace: no choice, no label text and no way to press
  // Insert.
  EXPECT_FALSE(dialog_->ListChosen());
  EXPECT_EQ(LabelText(*dialog_, "lblTextureList"), "");
  EXPECT_FALSE(Insert()->isEnabled());
}

}  // namespace
}  // namespace pixwright::test
