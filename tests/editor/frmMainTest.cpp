/*
 * These tests drive the main window the way a user does: they trigger menu actions by object name,
 * click real widgets, and then check the widgets, the document and the files written to disk.
 * Dialogs are answered from a queue in ui_, so a test must queue its answers before it triggers
 * the action that uses them, and in the order in which they will be needed. ui_ also records its
 * calls, which lets a test check titles, options and dialog classes afterwards. File results are
 * read back through separate C_ListInfo objects, so state held in the window cannot stand in for
 * what was saved.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

#include "EditorTestFixture.h"
#include "controls/ucScrollPic.h"
#include "core/BinaryFile.h"
#include "core/TextureListDocument.h"
#include "editor/frmMain.h"
#include "listfile/C_ListInfo.h"
#include "support/model/LevelBuilder.h"

namespace pixwright::test {
namespace {

using Button = UiServices::Button;

// Gives each test its own shown window on top of the base fixture, plus helpers for opening,
// editing and creating lists. The helpers only queue answers or act on the window; most of the
// checking stays in the tests.
class FrmMainTest : public EditorTest {
 protected:
  // The window is shown because isVisible() on a child widget is true only when its ancestors are
  // shown too, and several tests check which frame is visible.
  void SetUp() override {
    EditorTest::SetUp();
    window_ = std::make_unique<frmMain>(ui_);
    window_->show();
  }
  // The window goes first, by destruction and not through close(), so a test may end with unsaved
  // edits and no prompt answer queued. The rename fault is switched off here as well, so that it
  // cannot reach the next test. The last check fails a test whose queued answer was never asked
  // for, which is how a dialog that did not appear is noticed.
  void TearDown() override {
    window_.reset();
    FileFaults::FailRename(false);
    EXPECT_TRUE(ui_.AllAnswersUsed());
  }

  frmMain& W() { return *window_; }

  // Writes the small list with a bitmap of the given height and opens it like a user.
  QString OpenSmallList(const QString& name = "a.skt", int bitmapHeight = 512) {
    // The bitmap is named after the whole list name, so "a.skt" gets "a.skt.bmp"; tests rely on
    // that path. With 256 pixels to a tile, the default height of 512 makes 2 tiles. Call this
    // with no unsaved edits in the window, or the open also needs an answer for the save prompt.
    const QString bitmap = WriteBitmap(name + ".bmp", 256, bitmapHeight);
    SmallList(bitmap).WriteTo(StdPath(name));
    ui_.QueueOpenFile(Path(name));
    Trigger(W(), "mnuFileOpen");
    return Path(name);
  }

  // An edit through the document's one door, as the editing tabs make them.
  void EditFirstTile(const std::string& text) {
    // The scope object covers the SetCell call and ends when the function returns, so callers can
    // check the save command and the modified mark right afterwards. Rows count from 1: At(1) is
    // the row with key "T0".
    TextureListDocument::EditScope edit(W().Document());
    RowTable& t = W().Document().Textures();
    t.SetCell(*t.At(1), "Tile#", text);
  }

  // A missing action gives false just like a disabled one, so EXPECT_FALSE on this does not prove
  // that the action exists. The first test looks up the menu actions by name for that reason.
  bool Enabled(const char* action) {
    QAction* a = Child<QAction>(W(), action);
    return a != nullptr && a->isEnabled();
  }

  // The list as it reads back from disk, through a fresh document.
  std::vector<std::string> TilesOnDisk(const QString& path) {
    // Cell 1 is the "Tile#" column, the one EditFirstTile changes, and it comes back as text. The
    // check on Init is an EXPECT because a gtest ASSERT cannot be used in a function that returns
    // a value.
    TextureListDocument doc;
    C_ListInfo info;
    EXPECT_EQ(info.Init(path.toStdString(), "", "", doc), 0);
    info.GetAllListContents();
    std::vector<std::string> tiles;
    for (const auto& row : doc.Textures()) tiles.push_back(row->Cell(1));
    return tiles;
  }

  // The new-list dialog, filled in like a user: each button's file dialog gets its answer.
  void QueueNewListDialog(const QString& list, const QString& bitmap, const QString& level) {
    // The file answers are queued in the order of the clicks below: list, bitmap, then level. An
    // empty level skips both the third answer and the third click, which makes a stand-alone list;
    // the caller must then queue the version dialog too.
    ui_.QueueOpenFile(list);
    ui_.QueueOpenFile(bitmap);
    if (!level.isEmpty()) ui_.QueueOpenFile(level);
    // The handler runs later, when the action opens the dialog and this helper has already
    // returned, so it captures the level by value.
    ui_.QueueModal([level](QDialog& d) {
      Click(d, "cmdList");
      Click(d, "cmdBitmap");
      if (!level.isEmpty()) Click(d, "cmdLevelFile");
      Click(d, "cmdOK");
      return d.result();
    });
  }

  // optVersion_0..2, or -1 to cancel.
  void QueueVersionDialog(int option) {
    // Call this after QueueNewListDialog, since the version is asked for second. The tests below
    // tie option 1 to kVersion2 and option 2 to kVersion3.
    ui_.QueueModal([option](QDialog& d) {
      if (option < 0) {
        Click(d, "cmdCancel");
      } else {
        // On the caption, where a user clicks: a radio button ignores clicks beside its text.
        QWidget* button = Child<QWidget>(d, QString("optVersion_%1").arg(option).toLatin1());
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        Click(d, "cmdOK");
      }
      return d.result();
    });
  }

  // Writes a level with three object textures, two sprite textures, one sequence and one animation
  // group. The version defaults to kVersion2, which the list made from this level is expected to
  // take over.
  QString WriteDemoLevel(const QString& name, std::int32_t version = kVersion2) {
    LevelBuilder level(version);
    LevelBuilder::ObjectTexture textures[3] = {};
    // Different tile numbers let a test see row order: these become "0", "1", "2" in the tile
    // column.
    for (int i = 0; i < 3; ++i) textures[i].tile = static_cast<std::int16_t>(i);
    const LevelBuilder::SpriteTexture sprites[2] = {{0, 1, 2, 255, 255, 0, 0, 0, 0},
                                                    {1, 3, 4, 511, 511, 0, 0, 0, 0}};
    // The 7 is the value that later shows in column 3 of lsvSequences.
    const LevelBuilder::SpriteSequence sequences[1] = {{7, -2, 0}};
    // Three tiles cover the tile numbers 0 to 2 used above. The group {0, 2} is expected back as
    // the two rows "0" and "2" in lsvAnimDetails.
    level.SetTileCount(3)
        .AddRoom()
        .SetObjectTextures(textures)
        .SetSpriteTextures(sprites)
        .SetSpriteSequences(sequences)
        .SetAnimatedTextureGroups({{0, 2}});
    EXPECT_TRUE(level.WriteFile(StdPath(name)));
    return Path(name);
  }

  // Sole owner of the window; null before SetUp and again after TearDown, so W() is valid only in
  // between.
  std::unique_ptr<frmMain> window_;
};

// Fixes the state before any list is open. Commands that need a list or a bitmap are off, while
// creating, opening, inserting, help and exit are available from the start.
TEST_F(FrmMainTest, StartsEmptyWithListCommandsDisabledAndTheFirstTab) {
  EXPECT_EQ(W().objectName(), "frmMain");
  EXPECT_EQ(W().windowTitle(), "Pixwright");
  // Captions are compared exactly, including the ampersands that mark the shortcut letters and the
  // trailing space in "&New List... ".
  const std::pair<const char*, const char*> captions[] = {
      {"mnuFileNewList", "&New List... "},
      {"mnuFileOpen", "&Open List..."},
      {"mnuFileCloseList", "&Close List"},
      {"mnuFileSaveList", "&Save List"},
      {"mnuFileSaveAsList", "Save &As..."},
      {"mnuFileExit", "E&xit"},
      {"mnuBitmapsShowTiles", "Show &Tiles"},
      {"mnuListInser", "&Insert List Into Level..."},
      {"mnuHelpHelp", "H&elp"},
      {"mnuHelpAbout", "A&bout"}};
  for (const auto& [name, caption] : captions) {
    QAction* a = Child<QAction>(W(), name);
    // Stops the test at a missing action, because the next line dereferences the pointer.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), caption) << name;
  }
  QStringList menus;
  for (QAction* a : W().menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({"&File", "&Bitmaps", "&List", "&Help"}));
  for (const char* off :
       {"mnuFileCloseList", "mnuFileSaveList", "mnuFileSaveAsList", "mnuBitmapsShowTiles"}) {
    EXPECT_FALSE(Enabled(off)) << off;
  }
  for (const char* on : {"mnuFileNewList", "mnuFileOpen", "mnuFileExit", "mnuListInser",
                         "mnuHelpHelp", "mnuHelpAbout"}) {
    EXPECT_TRUE(Enabled(on)) << on;
  }
  EXPECT_EQ(LabelText(W(), "lblZoomFactor"), "Zoom Factor: 1");
  EXPECT_FALSE(Child<QScrollBar>(W(), "hscrlZoom")->isEnabled());
  for (const char* zero :
       {"lblHeight", "lblWidth", "lblNbTiles", "lblTileShow", "lblMousePosX", "lblMousePosY"}) {
    EXPECT_EQ(LabelText(W(), zero), "0") << zero;
  }
  for (const char* empty : {"lblListFile", "lblTextureFile", "lblLevelFile"}) {
    EXPECT_EQ(LabelText(W(), empty), "") << empty;
  }
  // CurrentTab counts from 1 but the frame names count from 0, so tab 1 belongs to fraList_0.
  EXPECT_EQ(W().CurrentTab(), 1);
  EXPECT_TRUE(Child<QGroupBox>(W(), "fraList_0")->isVisible());
}

// Clicks through all five tabs and checks all five frames each time, so a frame left visible from
// the previous tab is caught as well as one that fails to appear.
TEST_F(FrmMainTest, TabsShowTheirFrameAndTheAssignationTabHasFourEmptyLists) {
  QTabBar* strip = Child<QTabBar>(W(), "tbsStrip");
  ASSERT_EQ(strip->count(), 5);
  const char* tabCaptions[] = {"Object Textures", "...and Animations", "Sprites Textures",
                               "... and Sequences", "Assignation"};
  const char* frameCaptions[] = {"Object Textures", "Object Texture Animations", "Sprite Textures",
                                 "Sprite Texture Sequence", "Texture Assignment"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(strip->tabText(i), tabCaptions[i]);
    // The click goes to the middle of the tab as laid out on screen, so the change of tab comes
    // from the mouse and not from a call to the tab bar.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(i).center());
    EXPECT_EQ(W().CurrentTab(), i + 1);
    for (int f = 0; f < 5; ++f) {
      // The temporary byte array lives until the end of this full expression, so the pointer from
      // constData() is valid for the lookup.
      auto* frame = Child<QGroupBox>(W(), QString("fraList_%1").arg(f).toLatin1().constData());
      EXPECT_EQ(frame->isVisible(), f == i) << "tab " << i << " frame " << f;
      if (f == i) {
        EXPECT_EQ(frame->title(), frameCaptions[i]);
      }
    }
  }
  const std::pair<const char*, const char*> lists[] = {{"lsvPolygons", "...to Polygons"},
                                                       {"lsvMesh", "...to Objects"},
                                                       {"lsvSprite", "...to Sprites"},
                                                       {"lsvNotAssign", "Not Assigned"}};
  // The loop above ended on the fifth tab, so the assignation frame is showing and its four lists
  // can be checked for visibility.
  for (const auto& [name, caption] : lists) {
    auto* view = Child<QTreeView>(W(), name);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible()) << name;
    EXPECT_EQ(view->model()->rowCount(), 0) << name;
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "Texture #");
    EXPECT_EQ(LabelText(W(), (std::string(name) + "Caption").c_str()), caption);
  }
}

// One open has to update several places: the document's tables, the selection lists derived from
// them, the labels, the quantity fields, the title and the enabled commands. The height of 1920 is
// chosen to give a fractional tile count.
TEST_F(FrmMainTest, OpenShowsTheListAndFillsTheSelectionLists) {
  const QString path = OpenSmallList("a.skt", 1920);
  EXPECT_EQ(Column(W(), "lsvTextures"), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(Column(W(), "lsvTextures", 1), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(Column(W(), "lsvObjects"), (std::vector<std::string>{"None", "All", "0", "1", "2"}));
  EXPECT_EQ(Column(W(), "lsvAvailTextures"), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(Column(W(), "lsvSpriteIndex"), (std::vector<std::string>{"None", "All", "0", "1"}));
  // The object and sprite selection lists start with the rows "None" and "All", so the first real
  // entry is At(3). The available textures have no such rows, so there At(3) is the third texture,
  // key "A2".
  EXPECT_EQ(W().Working().Objects().At(3)->Key(), "T0");
  EXPECT_EQ(W().Working().AvailTextures().At(3)->Key(), "A2");
  EXPECT_EQ(W().Working().SpriteIndex().At(4)->Key(), "S1");
  EXPECT_EQ(Column(W(), "lsvAnimDetails", 1), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Column(W(), "lsvSequences", 3), (std::vector<std::string>{"42"}));
  EXPECT_EQ(Rows(W(), "lsvSprites"), 2);

  EXPECT_EQ(LabelText(W(), "lblListFile"), path);
  EXPECT_EQ(LabelText(W(), "lblTextureFile"), Path("a.skt.bmp"));
  EXPECT_EQ(LabelText(W(), "lblHeight"), "1920");
  EXPECT_EQ(LabelText(W(), "lblWidth"), "256");
  EXPECT_EQ(LabelText(W(), "lblNbTiles"), "8");  // 7.5 rounds to 8
  EXPECT_EQ(LabelText(W(), "lblAnimTotal"), "1");
  EXPECT_EQ(Child<QLineEdit>(W(), "txtTextureQty")->text(), "3");
  EXPECT_EQ(Child<QLineEdit>(W(), "txtTileQty")->text(), "8");
  EXPECT_EQ(Child<QLineEdit>(W(), "txtNum")->text(), "2");
  EXPECT_EQ(LabelText(W(), "lblAvailSTextures"), "2");

  // windowTitle() returns the text with Qt's "[*]" placeholder still in it; Qt turns it into a
  // mark only on display, depending on isWindowModified(). The placeholder therefore stays in the
  // expected title whether or not there are changes.
  EXPECT_EQ(W().windowTitle(), "a.skt[*] - Pixwright");
  EXPECT_FALSE(W().isWindowModified());
  EXPECT_TRUE(Enabled("mnuFileCloseList"));
  EXPECT_TRUE(Enabled("mnuFileSaveAsList"));
  EXPECT_TRUE(Enabled("mnuBitmapsShowTiles"));
  // Saving is tied to changes, not to having a list open: a freshly opened list has nothing to
  // save, though Save As is already available.
  EXPECT_FALSE(Enabled("mnuFileSaveList"));
  EXPECT_TRUE(Child<QScrollBar>(W(), "hscrlZoom")->isEnabled());
  const auto open = ui_.CallsOf("open");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].title, "Open Sunkeep List File");
  EXPECT_EQ(open[0].options.filter, "SK Texture List (*.skt)|*.skt");
  EXPECT_EQ(open[0].options.defaultSuffix, "*.SKT");
  EXPECT_EQ(open[0].options.initialFolder, dir_.path());
  EXPECT_EQ(open[0].options.filterIndex, 1);
  EXPECT_TRUE(open[0].options.pathMustExist);
  // An existing list is what opening wants; nothing asks to replace it.
  EXPECT_FALSE(open[0].options.confirmOverwrite);
  EXPECT_TRUE(ui_.CallsOf("message").empty());
}

// The count is the bitmap height divided by 256. 1920 gives 7.5 and goes up to 8, while 1664 gives
// 6.5 and goes down to 6; rounding halves up would give 7 there. 2048 and 256 divide evenly into 8
// and 1.
TEST_F(FrmMainTest, TileCountRoundsHalvesToEven) {
  const std::pair<int, const char*> cases[] = {{1920, "8"}, {1664, "6"}, {2048, "8"}, {256, "1"}};
  for (const auto& [height, tiles] : cases) {
    OpenSmallList(QString("h%1.skt").arg(height), height);
    EXPECT_EQ(LabelText(W(), "lblNbTiles"), tiles) << height;
    EXPECT_EQ(W().TileCount(), QString(tiles).toInt());
  }
}

// The first list fills the sprite, animation and sequence tables, and the second has just one
// object texture, so any table that is not cleared shows leftover rows.
TEST_F(FrmMainTest, OpeningASecondListLeavesNothingOfTheFirst) {
  OpenSmallList("first.skt");
  const QString bitmap = WriteBitmap("second.bmp", 256, 256);
  ListBuilder second;
  second.BitMapName(bitmap.toStdString()).AddObjectTexture(Quad(5, 1, 2, 3, 4));
  second.WriteTo(StdPath("second.skt"));
  ui_.QueueOpenFile(Path("second.skt"));
  Trigger(W(), "mnuFileOpen");

  EXPECT_EQ(Column(W(), "lsvTextures", 1), (std::vector<std::string>{"5"}));
  // Keys start again with each list: the row is "T0" although its tile number is 5.
  EXPECT_EQ(W().Document().Textures().At(1)->Key(), "T0");
  EXPECT_EQ(Rows(W(), "lsvSprites"), 0);
  EXPECT_EQ(Rows(W(), "lsvAnims"), 0);
  EXPECT_EQ(Rows(W(), "lsvSequences"), 0);
  EXPECT_EQ(Column(W(), "lsvObjects"), (std::vector<std::string>{"None", "All", "0"}));
  EXPECT_EQ(Column(W(), "lsvSpriteIndex"), (std::vector<std::string>{"None", "All"}));
  EXPECT_EQ(LabelText(W(), "lblListFile"), Path("second.skt"));
  EXPECT_EQ(W().windowTitle(), "second.skt[*] - Pixwright");
}

// Opening can fail after the user has picked a file. The list that was open must then survive with
// its rows, label and open state intact.
TEST_F(FrmMainTest, AListThatCannotBeOpenedIsReportedAndTheOpenListStays) {
  OpenSmallList("a.skt");
  ui_.QueueOpenFile(Path("missing.skt"));
  ui_.QueueMessage(Button::Ok);
  Trigger(W(), "mnuFileOpen");

  const auto m = LastMessage();
  EXPECT_EQ(m.icon, UiServices::Icon::Critical);
  EXPECT_TRUE(m.text.contains(Path("missing.skt"))) << m.text.toStdString();
  EXPECT_TRUE(W().Document().listOpen);
  EXPECT_EQ(Rows(W(), "lsvTextures"), 3);
  EXPECT_EQ(LabelText(W(), "lblListFile"), Path("a.skt"));
}

TEST_F(FrmMainTest, AFileTooShortForAListIsNotOpened) {
  QFile f(Path("short.skt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The length is passed explicitly because the data contains zero bytes, and a plain C string
  // would end at the first of them.
  f.write("\x2D\x00\x00", 3);
  // Closing flushes the bytes to disk before the window opens the same file.
  f.close();
  ui_.QueueOpenFile(Path("short.skt"));
  ui_.QueueMessage(Button::Ok);
  Trigger(W(), "mnuFileOpen");

  EXPECT_TRUE(LastMessage().text.contains(Path("short.skt")));
  EXPECT_FALSE(W().Document().listOpen);
  EXPECT_EQ(W().windowTitle(), "Pixwright");
  EXPECT_FALSE(Enabled("mnuFileCloseList"));
}

// An unreadable list stops the open, but a missing bitmap does not: the rows load and the list can
// be closed, while the commands that need an image, Show Tiles and the zoom bar, stay off.
// gone.bmp is never written.
TEST_F(FrmMainTest, AMissingBitmapIsReportedAndTheListStillOpens) {
  SmallList(Path("gone.bmp")).WriteTo(StdPath("a.skt"));
  ui_.QueueOpenFile(Path("a.skt"));
  ui_.QueueMessage(Button::Ok);
  Trigger(W(), "mnuFileOpen");

  EXPECT_TRUE(LastMessage().text.contains(Path("gone.bmp"))) << LastMessage().text.toStdString();
  EXPECT_TRUE(W().Document().listOpen);
  EXPECT_EQ(Rows(W(), "lsvTextures"), 3);
  EXPECT_FALSE(W().BitmapLoaded());
  EXPECT_EQ(LabelText(W(), "lblTextureFile"), "");
  EXPECT_FALSE(Enabled("mnuBitmapsShowTiles"));
  EXPECT_TRUE(Enabled("mnuFileCloseList"));
  EXPECT_FALSE(Child<QScrollBar>(W(), "hscrlZoom")->isEnabled());
}

// Follows the changed state through a full cycle: an edit turns on the save command and the
// modified mark, and a successful save turns both off and clears the document's own flag.
TEST_F(FrmMainTest, AnEditEnablesSaveAndSavingWritesItAndClearsTheMark) {
  const QString path = OpenSmallList();
  EditFirstTile("7");
  EXPECT_TRUE(Enabled("mnuFileSaveList"));
  EXPECT_TRUE(W().isWindowModified());

  Trigger(W(), "mnuFileSaveList");
  EXPECT_EQ(TilesOnDisk(path), (std::vector<std::string>{"7", "1", "2"}));
  EXPECT_FALSE(Enabled("mnuFileSaveList"));
  EXPECT_FALSE(W().isWindowModified());
  EXPECT_FALSE(W().Document().Changed());
}

TEST_F(FrmMainTest, ASaveThatFailsIsReportedAndKeepsTheChanges) {
  const QString path = OpenSmallList();
  // The file's raw bytes are kept so that the check after each failed save covers the entire file,
  // not just the tile column.
  const QByteArray before = Bytes(path);
  struct Case {
    const char* tile;
    bool failRename;
    const char* mentions;
  };
  // A cell that does not fit its field, and a disk that refuses the new file.
  for (const Case& c : {Case{"70000", false, "Tile#"}, Case{"9", true, "a.skt"}}) {
    // The second round's "9" overwrites the "70000" of the first, so in that round the rename is
    // the only thing that can fail.
    EditFirstTile(c.tile);
    // The fault is on only while the save runs. It is switched off right after, before anything
    // else touches a file.
    FileFaults::FailRename(c.failRename);
    ui_.QueueMessage(Button::Ok);
    Trigger(W(), "mnuFileSaveList");
    FileFaults::FailRename(false);

    const auto m = LastMessage();
    EXPECT_EQ(m.icon, UiServices::Icon::Critical);
    EXPECT_TRUE(m.text.contains(c.mentions)) << m.text.toStdString();
    EXPECT_EQ(Bytes(path), before);
    EXPECT_TRUE(W().Document().Changed());
    EXPECT_TRUE(Enabled("mnuFileSaveList"));
  }
}

TEST_F(FrmMainTest, SaveAsWritesTheNewFileAndKeepsTheListsVersion) {
  const QString bitmap = WriteBitmap("s.bmp", 256, 256);
  ListBuilder b = SmallList(bitmap);
  // Version 3 differs from the kVersion2 that SmallList uses by itself, so a save that fell back
  // to that version would show.
  b.Version(kVersion3);
  b.WriteTo(StdPath("v3.skt"));
  ui_.QueueOpenFile(Path("v3.skt"));
  Trigger(W(), "mnuFileOpen");
  EditFirstTile("4");

  ui_.QueueSaveFile(Path("copy.skt"));
  Trigger(W(), "mnuFileSaveAsList");

  const auto save = ui_.CallsOf("save");
  ASSERT_EQ(save.size(), 1u);
  EXPECT_EQ(save[0].title, "Save List Information into New Sunkeep List File");
  EXPECT_TRUE(save[0].options.confirmOverwrite);
  EXPECT_EQ(TilesOnDisk(Path("copy.skt")), (std::vector<std::string>{"4", "1", "2"}));
  C_ListInfo written;
  // Reads the version, names and counts of the written file without needing a document. A result
  // of 0 means success, and the ASSERT keeps the checks below from reading an object that was not
  // filled.
  ASSERT_EQ(written.InitForInsert(StdPath("copy.skt")), 0);
  EXPECT_EQ(written.Version(), kVersion3);
  EXPECT_EQ(written.BitMapName(), bitmap.toStdString());
  EXPECT_EQ(LabelText(W(), "lblListFile"), Path("copy.skt"));
  EXPECT_EQ(W().windowTitle(), "copy.skt[*] - Pixwright");
  EXPECT_FALSE(W().Document().Changed());
  // The old file was left as it was, and saving now goes to the new one.
  EXPECT_EQ(TilesOnDisk(Path("v3.skt")), (std::vector<std::string>{"0", "1", "2"}));
  // Save As made copy.skt the current file, so a plain save after another edit must land there,
  // without a second file dialog.
  EditFirstTile("6");
  Trigger(W(), "mnuFileSaveList");
  EXPECT_EQ(TilesOnDisk(Path("copy.skt")), (std::vector<std::string>{"6", "1", "2"}));
}

TEST_F(FrmMainTest, SaveAsOverAnotherListReplacesItsHeaderToo) {
  OpenSmallList("a.skt");
  // A different list already under the chosen name: its header must not leak in.
  ListBuilder other;
  // The version, bitmap name and tile all differ from those in a.skt, so anything kept from the
  // overwritten file would show in one of the checks below.
  other.Version(kVersion1).BitMapName("other.bmp").AddObjectTexture(Quad(9, 0, 0, 1, 1));
  other.WriteTo(StdPath("other.skt"));
  ui_.QueueSaveFile(Path("other.skt"));
  Trigger(W(), "mnuFileSaveAsList");

  C_ListInfo written;
  ASSERT_EQ(written.InitForInsert(StdPath("other.skt")), 0);
  EXPECT_EQ(written.Version(), kVersion2);
  EXPECT_EQ(written.BitMapName(), StdPath("a.skt.bmp"));
  EXPECT_EQ(TilesOnDisk(Path("other.skt")), (std::vector<std::string>{"0", "1", "2"}));
}

// Each round opens the list, changes tile "0" to "8" and closes it. Save leaves "8" on disk and
// closes, Discard leaves "0" and closes, and Cancel leaves "0" on disk but keeps the list open
// with "8" still in the table.
TEST_F(FrmMainTest, CloseAsksAboutChangesAndHonoursEachAnswer) {
  struct Case {
    Button answer;
    bool closed;
    const char* tileOnDisk;
  };
  for (const Case& c : {Case{Button::Save, true, "8"}, Case{Button::Discard, true, "0"},
                        Case{Button::Cancel, false, "0"}}) {
    // Writes a.skt anew in each round, so the "8" saved in the first round does not carry over
    // into the second.
    const QString path = OpenSmallList();
    EditFirstTile("8");
    ui_.QueueMessage(c.answer);
    Trigger(W(), "mnuFileCloseList");

    const auto m = LastMessage();
    EXPECT_EQ(m.title, "Save List Changes?");
    EXPECT_EQ(m.text, "Do you want to save the changes before closing?");
    EXPECT_EQ(m.buttons, (std::vector<Button>{Button::Save, Button::Discard, Button::Cancel}));
    EXPECT_EQ(m.icon, UiServices::Icon::Exclamation);
    EXPECT_EQ(TilesOnDisk(path).front(), c.tileOnDisk);
    EXPECT_EQ(W().Document().listOpen, !c.closed);
    if (c.closed) {
      EXPECT_EQ(Rows(W(), "lsvTextures"), 0);
      EXPECT_EQ(Rows(W(), "lsvObjects"), 0);
      EXPECT_EQ(LabelText(W(), "lblListFile"), "");
      EXPECT_EQ(LabelText(W(), "lblTextureFile"), "");
      EXPECT_EQ(W().windowTitle(), "Pixwright");
      EXPECT_FALSE(Enabled("mnuFileSaveList"));
      EXPECT_FALSE(Enabled("mnuFileSaveAsList"));
      EXPECT_FALSE(Enabled("mnuFileCloseList"));
      EXPECT_FALSE(Enabled("mnuBitmapsShowTiles"));
    } else {
      EXPECT_EQ(Column(W(), "lsvTextures", 1).front(), "8");
      EXPECT_TRUE(Enabled("mnuFileSaveList"));
      // Leave the next round a clean slate.
      ui_.QueueMessage(Button::Discard);
      Trigger(W(), "mnuFileCloseList");
    }
  }
}

// Both answers must be used, so the file dialog still appears although the prompt is cancelled.
// b.bmp is never written: if b.skt were opened, its missing bitmap would bring up a message for
// which no answer is queued.
TEST_F(FrmMainTest, CancelInThePromptStopsOpeningAnotherList) {
  OpenSmallList("a.skt");
  EditFirstTile("3");
  SmallList(Path("b.bmp")).WriteTo(StdPath("b.skt"));
  ui_.QueueOpenFile(Path("b.skt"));
  ui_.QueueMessage(Button::Cancel);
  Trigger(W(), "mnuFileOpen");
  EXPECT_EQ(LabelText(W(), "lblListFile"), Path("a.skt"));
  EXPECT_EQ(Column(W(), "lsvTextures", 1).front(), "3");
  EXPECT_TRUE(W().Document().Changed());
}

TEST_F(FrmMainTest, ClosingTheWindowWithChangesCanBeCancelled) {
  OpenSmallList();
  EditFirstTile("2");
  ui_.QueueMessage(Button::Cancel);
  // QWidget::close() returns false when the close event is ignored, which is how a cancelled
  // prompt reaches the caller.
  EXPECT_FALSE(W().close());
  EXPECT_TRUE(W().isVisible());

  ui_.QueueMessage(Button::Discard);
  // Exit takes the same route as closing the window, including the prompt, so it needs an answer
  // of its own.
  Trigger(W(), "mnuFileExit");
  EXPECT_FALSE(W().isVisible());
}

// Choosing Save in the prompt allows the close only if the save works. Two messages follow one
// another here, first the prompt and then the error, and the answers are queued in that order. The
// list stays open with its edit, so the final close needs a Discard.
TEST_F(FrmMainTest, ASaveThatFailsInThePromptStopsTheClose) {
  const QString path = OpenSmallList();
  EditFirstTile("70000");  // does not fit the tile field
  ui_.QueueMessage(Button::Save);
  ui_.QueueMessage(Button::Ok);  // the save's error
  Trigger(W(), "mnuFileCloseList");
  EXPECT_TRUE(W().Document().listOpen);
  EXPECT_TRUE(W().Document().Changed());
  EXPECT_EQ(TilesOnDisk(path).front(), "0");
  ui_.QueueMessage(Button::Discard);
  Trigger(W(), "mnuFileCloseList");
}

TEST_F(FrmMainTest, HelpSaysItIsNotThereYet) {
  ui_.QueueMessage(Button::Ok);
  Trigger(W(), "mnuHelpHelp");
  EXPECT_EQ(LastMessage().title, "Pixwright");
  EXPECT_EQ(LastMessage().text,
            "Not implemented yet. Read the various text files included in the Install.");
  EXPECT_EQ(LastMessage().buttons, (std::vector<Button>{Button::Ok}));
}

// Each handler rejects its dialog at once, because the test is only about which dialog opens. The
// recorded class names include the namespace.
TEST_F(FrmMainTest, AboutAndInsertOpenTheirDialogs) {
  ui_.QueueModal([](QDialog&) { return QDialog::Rejected; });
  Trigger(W(), "mnuHelpAbout");
  ui_.QueueModal([](QDialog&) { return QDialog::Rejected; });
  Trigger(W(), "mnuListInser");
  const auto modal = ui_.CallsOf("modal");
  ASSERT_EQ(modal.size(), 2u);
  EXPECT_EQ(modal[0].dialogClass, "pixwright::frmAbout");
  EXPECT_EQ(modal[1].dialogClass, "pixwright::frmInserList");
  EXPECT_EQ(modal[1].title, "Insert a List into a Level");
}

TEST_F(FrmMainTest, ZoomScrollBarSetsTheFactor) {
  OpenSmallList();
  auto* zoom = Child<QScrollBar>(W(), "hscrlZoom");
  zoom->setValue(2);
  EXPECT_EQ(LabelText(W(), "lblZoomFactor"), "Zoom Factor: 2");
  auto* view = Child<ucScrollPic>(W(), "ucScrollPic1");
  EXPECT_EQ(view->ZoomFactor(), 2);

  // Ctrl with the wheel over the bitmap zooms too, and the bar and label show it.
  QWidget* area = Child<QWidget>(*view, "Picture2");
  // Qt counts 120 units for one notch of a common wheel, so 240 is two notches, and here they take
  // the factor from 2 to 4. Ctrl is set in the event itself, so no key press has to be simulated.
  QWheelEvent wheel(QPointF(5, 5), area->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 240),
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  // sendEvent delivers the event before it returns, so the view, the bar and the label can be
  // checked straight away.
  QApplication::sendEvent(area, &wheel);
  EXPECT_EQ(view->ZoomFactor(), 4);
  EXPECT_EQ(zoom->value(), 4);
  EXPECT_EQ(LabelText(W(), "lblZoomFactor"), "Zoom Factor: 4");

  zoom->setValue(1);
  EXPECT_EQ(view->ZoomFactor(), 1);
  EXPECT_EQ(LabelText(W(), "lblZoomFactor"), "Zoom Factor: 1");
}

TEST_F(FrmMainTest, ClickingAHeaderSortsTheTableItselfForSortableListsOnly) {
  const QString bitmap = WriteBitmap("s.bmp", 256, 256);
  ListBuilder b;
  b.BitMapName(bitmap.toStdString());
  // 2, 10 and 1 tell the possible orders apart: sorted as text they give 1, 10, 2, sorted as
  // numbers 1, 2, 10, and unsorted they stay 2, 10, 1.
  for (std::int16_t tile : {2, 10, 1}) b.AddObjectTexture(Quad(tile, 0, 0, 1, 1));
  b.AddAnimGroup({0, 1}).AddAnimGroup({2, 0});
  b.WriteTo(StdPath("sort.skt"));
  ui_.QueueOpenFile(Path("sort.skt"));
  Trigger(W(), "mnuFileOpen");

  auto clickHeader = [](QTreeView* view, int section) {
    QHeaderView* h = view->header();
    // The point lies just inside the section's left edge, in the coordinates of the header's
    // viewport, which is the widget that receives mouse clicks in a Qt scroll area.
    const QPoint at(h->sectionViewportPosition(section) + 5, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
  };
  clickHeader(Child<QTreeView>(W(), "lsvTextures"), 1);  // "Tile#"
  // As text: 1, 10, 2; and the table's own order is what a save writes.
  EXPECT_EQ(Column(W(), "lsvTextures", 1), (std::vector<std::string>{"1", "10", "2"}));
  EXPECT_EQ(W().Document().Textures().At(1)->Cell(1), "1");

  clickHeader(Child<QTreeView>(W(), "lsvAnims"), 2);  // "First" does not sort
  EXPECT_EQ(Column(W(), "lsvAnims", 2), (std::vector<std::string>{"0", "2"}));
  // The "First" values 0 and 2 are already in ascending order, so it is the Sorted() flag that
  // shows the click caused no sort.
  EXPECT_FALSE(W().Document().Anims().Sorted());
}

TEST_F(FrmMainTest, CheckMarksAreTheTablesCheckedMarks) {
  OpenSmallList();
  auto* view = Child<QTreeView>(W(), "lsvObjects");
  // Model rows count from 0, so row 2 comes after "None" and "All" and is the entry with key "T0",
  // the same row that At(3) gives in the table.
  const QModelIndex row = view->model()->index(2, 0);
  EXPECT_EQ(row.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_TRUE(view->model()->setData(row, Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(W().Working().Objects().Find("T0")->Checked());
}

// Making a list from a level fills the window and writes the file in one go, so saving is disabled
// at the end although the list is new. No version dialog is queued, since the version comes from
// the level.
TEST_F(FrmMainTest, NewListFromALevelFillsTheTablesAndWritesTheListAtOnce) {
  const QString level = WriteDemoLevel("level.sk2");
  // 768 pixels make 3 tiles, the same number as in the demo level.
  const QString bitmap = WriteBitmap("tiles.bmp", 256, 768);
  QueueNewListDialog(Path("new.skt"), bitmap, level);
  Trigger(W(), "mnuFileNewList");

  EXPECT_TRUE(ui_.CallsOf("message").empty());
  EXPECT_EQ(Column(W(), "lsvTextures", 1), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(Column(W(), "lsvObjects"), (std::vector<std::string>{"None", "All", "0", "1", "2"}));
  EXPECT_EQ(Rows(W(), "lsvAvailTextures"), 3);
  // "None" and "All" plus the level's two sprite textures.
  EXPECT_EQ(Rows(W(), "lsvSpriteIndex"), 4);
  EXPECT_EQ(Column(W(), "lsvAnimDetails", 1), (std::vector<std::string>{"0", "2"}));
  EXPECT_EQ(Column(W(), "lsvSequences", 3), (std::vector<std::string>{"7"}));
  EXPECT_EQ(Child<QLineEdit>(W(), "txtTextureQty")->text(), "3");
  EXPECT_EQ(LabelText(W(), "lblAnimTotal"), "1");
  EXPECT_EQ(LabelText(W(), "lblLevelFile"), level);
  EXPECT_EQ(LabelText(W(), "lblNbTiles"), "3");
  EXPECT_TRUE(W().Document().fromLevel);
  ASSERT_NE(W().LevelInfo(), nullptr);
  EXPECT_EQ(W().windowTitle(), "new.skt[*] - Pixwright");
  EXPECT_FALSE(Enabled("mnuFileSaveList"));
  EXPECT_TRUE(Enabled("mnuFileSaveAsList"));

  C_ListInfo written;
  ASSERT_EQ(written.InitForInsert(StdPath("new.skt")), 0);
  EXPECT_EQ(written.Version(), kVersion2);
  EXPECT_EQ(written.LevelFileName(), level.toStdString());
  EXPECT_EQ(written.BitMapName(), bitmap.toStdString());
  EXPECT_EQ(written.NumberObjectTexture(), 3);
  EXPECT_EQ(written.NumberSpriteSequence(), 1);
}

TEST_F(FrmMainTest, ALevelThatCannotBeImportedIsReportedAndNoListIsMade) {
  QFile junk(Path("junk.sk2"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // Six bytes, too few for a level. The dialog itself is accepted, so the failure comes in the
  // import, and by then neither a list file nor half-filled tables may be left behind.
  junk.write(QByteArray("\x2D\x00\x00\x00\x05\x00", 6));
  junk.close();
  QueueNewListDialog(Path("new.skt"), WriteBitmap("tiles.bmp", 256, 256), Path("junk.sk2"));
  ui_.QueueMessage(Button::Ok);
  Trigger(W(), "mnuFileNewList");

  EXPECT_TRUE(LastMessage().text.contains(Path("junk.sk2"))) << LastMessage().text.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Path("new.skt")));
  EXPECT_FALSE(W().Document().listOpen);
  EXPECT_FALSE(W().Document().fromLevel);
  EXPECT_EQ(Rows(W(), "lsvTextures"), 0);
  EXPECT_EQ(Rows(W(), "lsvObjects"), 0);
  EXPECT_FALSE(Enabled("mnuFileCloseList"));
  EXPECT_EQ(W().windowTitle(), "Pixwright");
}

// With no level to take a version from, the user picks one. The list is empty but already written,
// so it counts as open and unchanged, and the chosen version must hold through a save, a save
// under another name and a reopen.
TEST_F(FrmMainTest, AStandAloneListTakesTheChosenVersionAndSavesAndReopens) {
  const QString bitmap = WriteBitmap("tiles.bmp", 256, 256);
  QueueNewListDialog(Path("free.skt"), bitmap, QString());
  QueueVersionDialog(2);  // "SK 3"
  Trigger(W(), "mnuFileNewList");

  ASSERT_EQ(ui_.CallsOf("modal").size(), 2u);
  EXPECT_EQ(ui_.CallsOf("modal")[1].dialogClass, "pixwright::frmVersion");
  EXPECT_TRUE(W().Document().listOpen);
  EXPECT_FALSE(W().Document().Changed());
  EXPECT_EQ(Column(W(), "lsvObjects"), (std::vector<std::string>{"None", "All"}));
  C_ListInfo written;
  ASSERT_EQ(written.InitForInsert(StdPath("free.skt")), 0);
  EXPECT_EQ(written.Version(), kVersion3);
  EXPECT_EQ(written.BitMapName(), bitmap.toStdString());
  EXPECT_EQ(written.LevelFileName(), "");
  EXPECT_EQ(written.NumberObjectTexture(), 0);

  {
    // The braces end this edit before the save below is triggered.
    TextureListDocument::EditScope edit(W().Document());
    RowTable& t = W().Document().Textures();
    RowTable::Row* row = t.Add("T0", "0");
    // Add supplies the key and column 0, so the loop starts at 1 and puts a number in each
    // remaining column before the row is saved.
    for (int c = 1; c < t.ColumnCount(); ++c) t.SetCell(*row, c, "1");
  }
  Trigger(W(), "mnuFileSaveList");
  ui_.QueueSaveFile(Path("free2.skt"));
  Trigger(W(), "mnuFileSaveAsList");
  // Save As made free2.skt the current file, so this goes back to free.skt and reads the version
  // from disk.
  ui_.QueueOpenFile(Path("free.skt"));
  Trigger(W(), "mnuFileOpen");
  EXPECT_EQ(Rows(W(), "lsvTextures"), 1);
  EXPECT_EQ(W().Document().version, kVersion3);
  for (const char* name : {"free.skt", "free2.skt"}) {
    C_ListInfo saved;
    ASSERT_EQ(saved.InitForInsert(StdPath(name)), 0);
    EXPECT_EQ(saved.Version(), kVersion3) << name;
    EXPECT_EQ(saved.NumberObjectTexture(), 1) << name;
  }
}

TEST_F(FrmMainTest, AStandAloneListOverAnExistingFileReplacesIt) {
  const QString bitmap = WriteBitmap("tiles.bmp", 256, 256);
  // The file being replaced has rows and a level name, so the empty name and zero counts below
  // show that nothing of it was kept.
  SmallList(bitmap, "some.sk2").WriteTo(StdPath("old.skt"));
  QueueNewListDialog(Path("old.skt"), bitmap, QString());
  QueueVersionDialog(1);
  Trigger(W(), "mnuFileNewList");

  C_ListInfo written;
  ASSERT_EQ(written.InitForInsert(StdPath("old.skt")), 0);
  EXPECT_EQ(written.Version(), kVersion2);
  EXPECT_EQ(written.LevelFileName(), "");
  EXPECT_EQ(written.NumberObjectTexture(), 0);
  EXPECT_EQ(written.NumberSpriteTexture(), 0);
  EXPECT_EQ(Rows(W(), "lsvTextures"), 0);
  // filter() matches part of a name, so a leftover file whose name merely contains "old.skt" would
  // raise the count above 1.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).filter("old.skt").size(), 1)
      << "no temporary file is left behind";
}

// Cancelling the second dialog must undo the whole command, even though the new-list dialog was
// accepted: no file is made, and the open list keeps its unsaved edit.
TEST_F(FrmMainTest, CancellingTheVersionLeavesTheOpenListAlone) {
  OpenSmallList("a.skt");
  EditFirstTile("5");
  QueueNewListDialog(Path("free.skt"), WriteBitmap("tiles.bmp", 256, 256), QString());
  QueueVersionDialog(-1);
  Trigger(W(), "mnuFileNewList");
  EXPECT_FALSE(QFileInfo::exists(Path("free.skt")));
  EXPECT_EQ(LabelText(W(), "lblListFile"), Path("a.skt"));
  EXPECT_EQ(Column(W(), "lsvTextures", 1).front(), "5");
  EXPECT_TRUE(W().Document().Changed());
}

}  // namespace
}  // namespace pixwright::test
