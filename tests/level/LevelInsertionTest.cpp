/*
 * Checks how the tables of a list file are put into a copy of a level. The first tests work on
 * offsets only: InsertionRanges turns them into the pieces of level and list to be joined, and
 * CheckInsertionRanges refuses offsets that cannot be right. The later ones run
 * InsertListIntoLevel on real files from LevelBuilder and ListBuilder, compare the new file byte
 * for byte and check what a refused or failed insertion leaves in the folder. FileFaults makes
 * writing and renaming fail on request and has to be reset afterwards.
 */
#include "level/LevelInsertion.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/BinaryFile.h"
#include "core/DigitStrings.h"
#include "core/TableCatalogue.h"
#include "core/TextureListDocument.h"
#include "level/ImportFromLevel.h"
#include "level/LevelTestFolder.h"
#include "listfile/C_ListInfo.h"
#include "support/model/LevelBuilder.h"
#include "support/model/ListBuilder.h"

namespace pixwright {

// Stands outside the unnamed namespace because the test library finds it through the namespace of
// CopyRange.
void PrintTo(const CopyRange& r, std::ostream* os) {
  *os << (r.source == CopyRange::Source::Level ? "L[" : "T[") << r.begin << ", " << r.end << ")";
}

namespace {

namespace fs = std::filesystem;
using Block = LevelBuilder::Block;
using Src = CopyRange::Source;

// Length of the joined file: ranges are half open, so each adds end - begin bytes.
std::int64_t Total(const std::vector<CopyRange>& ranges) {
  std::int64_t n = 0;
  for (const auto& r : ranges) n += r.end - r.begin;
  return n;
}

// The list of both layout examples: object textures at 300, animated at 544, sprites at 558,
// sequences at 594, end at 606.
constexpr ListTables kExampleList{300, 544, 558, 594, 606};

TEST(InsertionRanges, VersionTwoExample) {
  // The numbers are version, object textures, sprite textures, sprite sequences, cameras, animated
  // textures, items and file length.
  const LevelTables level{kVersion2, 400, 604, 608, 612, 700, 706, 790};
  const auto ranges = InsertionRanges(kExampleList, level);
  // The level gives up 400 to 612 (object and sprite tables) and 700 to 706 (animated textures)
  // and keeps the rest. The list stores its animated textures between its object and sprite
  // textures, so its bytes cannot go in as one piece.
  const std::vector<CopyRange> expected{
      {Src::Level, 0, 400},   {Src::List, 300, 544}, {Src::List, 558, 594}, {Src::List, 594, 606},
      {Src::Level, 612, 700}, {Src::List, 544, 558}, {Src::Level, 706, 790}};
  EXPECT_EQ(ranges, expected);
  // Kept level bytes plus list tables: (400 + 88 + 84) + (606 - 300) = 878.
  EXPECT_EQ(Total(ranges), 878);
  EXPECT_FALSE(CheckInsertionRanges(kExampleList, 606, "t.skt", level, "l.sk2"));
}

TEST(InsertionRanges, VersionThreeExample) {
  const LevelTables level{kVersion3, 706, 400, 564, 616, 700, 910, 990};
  const auto ranges = InsertionRanges(kExampleList, level);
  // Version 3 has the sprite tables at 400 and the object textures after the animated ones, so the
  // list's pieces go in as sprites, sequences, animated, objects. The level keeps 400 + 84 + 80
  // bytes, and with the list's 306 that makes 870.
  const std::vector<CopyRange> expected{
      {Src::Level, 0, 400},  {Src::List, 558, 594}, {Src::List, 594, 606}, {Src::Level, 616, 700},
      {Src::List, 544, 558}, {Src::List, 300, 544}, {Src::Level, 910, 990}};
  EXPECT_EQ(ranges, expected);
  EXPECT_EQ(Total(ranges), 870);
  EXPECT_FALSE(CheckInsertionRanges(kExampleList, 606, "t.skt", level, "l.sk2"));
}

TEST(InsertionRanges, NoneForOtherVersions) {
  EXPECT_TRUE(InsertionRanges(kExampleList, {kVersion1, 0, 0, 0, 0, 0, 0, 790}).empty());
}

// status tells which of the two inputs is to blame, and says is a piece of text the reason must
// contain.
struct FaultCase {
  const char* name;
  ListTables list;
  std::int64_t listLength;
  LevelTables level;
  InsertStatus status;
  const char* says;
};

class InsertionRangeFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(InsertionRangeFaults, AreRefusedWithAReason) {
  const FaultCase& c = GetParam();
  const auto fault = CheckInsertionRanges(c.list, c.listLength, "t.skt", c.level, "l.sk2");
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->status, c.status);
  EXPECT_NE(fault->reason.find(c.says), std::string::npos) << fault->reason;
}

constexpr LevelTables kV2Level{kVersion2, 400, 604, 608, 612, 700, 706, 790};

// Each case spoils one input and leaves the other good: 200 after 300, a start of -8, a list end
// of 606 in a file of 600 bytes, items at 706 in a level of 700, items at 600 before object
// textures at 706, and a version that is not walked.
INSTANTIATE_TEST_SUITE_P(Insertion, InsertionRangeFaults,
                         ::testing::Values(FaultCase{"listReversed",
                                                     {300, 200, 558, 594, 606},
                                                     606,
                                                     kV2Level,
                                                     InsertStatus::ListUnreadable,
                                                     "t.skt"},
                                           FaultCase{"listNegative",
                                                     {-8, 544, 558, 594, 606},
                                                     606,
                                                     kV2Level,
                                                     InsertStatus::ListUnreadable,
                                                     "out of order"},
                                           FaultCase{"listBeyondItsFile", kExampleList, 600,
                                                     kV2Level, InsertStatus::ListUnreadable,
                                                     "beyond the end"},
                                           FaultCase{"levelItemsBeyondItsFile",
                                                     kExampleList,
                                                     606,
                                                     {kVersion2, 400, 604, 608, 612, 700, 706, 700},
                                                     InsertStatus::LevelUnusable,
                                                     "l.sk2"},
                                           FaultCase{"levelReversed",
                                                     kExampleList,
                                                     606,
                                                     {kVersion3, 706, 400, 564, 616, 700, 600, 990},
                                                     InsertStatus::LevelUnusable,
                                                     "out of order"},
                                           FaultCase{"levelNotWalked",
                                                     kExampleList,
                                                     606,
                                                     {kVersion1, 0, 0, 0, 0, 0, 0, 790},
                                                     InsertStatus::LevelUnusable,
                                                     "00000020"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
  const char* level;
  const char* program;
  const char* expected;
};

// The folder ends at the last slash or backslash, whichever comes later. Only a name without a
// folder uses the program folder, with a slash added if it lacks one; with no program folder the
// name stays bare.
TEST(InsertionRanges, NewFileGoesBesideTheLevel) {
  for (const NameCase c :
       {NameCase{"/games/sk/level.sk2", "/opt/pw", "/games/sk/templevel.sk2"},
        NameCase{"C:\\Sunkeep\\data\\level.sk2", "/opt/pw", "C:\\Sunkeep\\data\\templevel.sk2"},
        NameCase{"sk/a\\level.sk2", "/opt/pw", "sk/a\\templevel.sk2"},
        NameCase{"level.sk2", "/opt/pw", "/opt/pw/templevel.sk2"},
        NameCase{"level.sk2", "/opt/pw/", "/opt/pw/templevel.sk2"},
        NameCase{"level.sk2", "", "templevel.sk2"}}) {
    EXPECT_EQ(NewLevelFileName(c.level, c.program), c.expected) << c.level;
  }
}

// Files: a level with tables of its own, a list with other tables, and the level as it should
// come out (the same builder, holding the list's tables).
class InsertionFiles : public ::testing::TestWithParam<std::int32_t> {
 protected:
  void SetUp() override { Make(GetParam()); }
  // The faults would outlast the test that set them and break the ones that run next; -1 and false
  // switch them off, even after a failed assertion.
  void TearDown() override {
    FileFaults::FailWritesAfter(-1);
    FileFaults::FailRename(false);
  }

  // Builds the input and the answer from one base, so the level and expected can differ only in
  // the four tables.
  void Make(std::int32_t version) {
    LevelBuilder base(version);
    base.SetPatternFill(true).SetTileCount(1);
    base.AddRoom({2, 1, 2, 3, 1, 1}).AddRoom();
    base.SetCount(Block::Cameras, 2).SetCount(Block::Boxes, 3).SetCount(Block::Items, 4);
    base.SetCount(Block::SoundDetails, 5).SetCount(Block::StaticMeshes, 1);

    LevelBuilder level = base;
    // The fill bytes A1, A2 and A3 mark the level's own records; any left in the new file would
    // not match expected.
    level.SetObjectTexturesRaw(10, std::vector<std::uint8_t>(200, 0xA1));
    level.SetSpriteTexturesRaw(1, std::vector<std::uint8_t>(16, 0xA2));
    level.SetSpriteSequencesRaw(1, std::vector<std::uint8_t>(8, 0xA3));
    level.SetAnimatedTextureGroups({{0, 1}});
    levelPath = dir.Put("level.sk2", level.Bytes());

    ListBuilder list;
    list.Version(version).BitMapName("tiles.bmp").LevelFileName(levelPath);
    // The list's tables differ in size from the level's: 12 object textures for 10 (+40 bytes), 2
    // sprite textures for 1 (+16) and 8 animation words for 4 (+8). What lies behind them has to
    // move, and the new file is 64 bytes longer.
    for (std::int16_t i = 0; i < 12; ++i) {
      ObjectTextureRecord r;
      r.attribute = static_cast<std::int16_t>(i % 3);
      r.tile = static_cast<std::int16_t>(i / 4);
      r.corners[0] = {1, static_cast<std::uint8_t>(i), 1, 7};
      r.corners[2] = {255, 63, 255, static_cast<std::uint8_t>(200 - i)};
      list.AddObjectTexture(r);
    }
    list.AddAnimGroup({3, 4, 5}).AddAnimGroup({7, 8});
    list.AddSpriteTexture({0, 10, 20, 300, 400, -5, -6, 7, 8});
    list.AddSpriteTexture({1, 30, 40, 500, 600, -9, -10, 11, 12});
    list.AddSpriteSequence({42, -2, 0});
    listPath = dir.Path("tables.skt");
    list.WriteTo(listPath);

    LevelBuilder out = base;
    // A section starts with its 4-byte count. The raw setters take the count apart from the
    // records, so it is cut off here and passed as a number that must match the list.
    auto body = [](std::vector<std::uint8_t> section) {
      return std::vector<std::uint8_t>(section.begin() + 4, section.end());
    };
    out.SetObjectTexturesRaw(12, body(list.ObjectTextureSection()));
    out.SetSpriteTexturesRaw(2, body(list.SpriteTextureSection()));
    out.SetSpriteSequencesRaw(1, body(list.SpriteSequenceSection()));
    out.SetAnimatedTexturesRaw(8, body(list.AnimatedTextureSection()));
    expected = out.Bytes();
  }

  InsertResult Insert(const std::function<void(int)>& progress = {}) {
    // The level name has a folder, so the program folder must not be used; a path that does not
    // exist would make such a use fail.
    return InsertListIntoLevel(listPath, levelPath, std::nullopt, "/nonexistent", progress);
  }

  LevelTestFolder dir;
  std::string levelPath, listPath;
  std::vector<std::uint8_t> expected;
};

TEST_P(InsertionFiles, WritesTheListsTablesIntoACopyOfTheLevel) {
  const auto levelBefore = LevelTestFolder::Read(levelPath);
  std::vector<int> progress;
  const InsertResult r = Insert([&](int v) { progress.push_back(v); });
  ASSERT_EQ(r.status, InsertStatus::Written) << r.message;
  EXPECT_EQ(r.newFile, dir.Path("templevel.sk2"));
  EXPECT_EQ(r.newLength, static_cast<std::int64_t>(expected.size()));
  EXPECT_EQ(LevelTestFolder::Read(r.newFile), expected);
  EXPECT_EQ(LevelTestFolder::Read(levelPath), levelBefore);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"level.sk2", "tables.skt", "templevel.sk2"}));
  EXPECT_NE(r.message.find("templevel.sk2"), std::string::npos);
  // Moves by range, never back, and ends full.
  ASSERT_GE(progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.front(), 0);
  EXPECT_EQ(progress.back(), 1000);
}

TEST_P(InsertionFiles, ALongerOldNewFileIsReplacedByExactlyTheNewBytes) {
  // Three times the new length: writing over the old file without cutting it would leave EE bytes
  // at the end.
  dir.Put("templevel.sk2", std::vector<std::uint8_t>(expected.size() * 3, 0xEE));
  const InsertResult r = Insert();
  ASSERT_EQ(r.status, InsertStatus::Written) << r.message;
  EXPECT_EQ(LevelTestFolder::Read(r.newFile), expected);
}

TEST_P(InsertionFiles, AFailedWriteLeavesNoFileAndSaysWhy) {
  const std::vector<std::uint8_t> old(100, 0xEE);
  dir.Put("templevel.sk2", old);
  // First the writing fails, then only the renaming, with -1 turning the write fault off. Both
  // times the older templevel.sk2 must keep its bytes, so it may not be touched before the new one
  // is complete.
  for (bool rename : {false, true}) {
    FileFaults::FailWritesAfter(rename ? -1 : 5000);
    FileFaults::FailRename(rename);
    const InsertResult r = Insert();
    EXPECT_EQ(r.status, InsertStatus::IoError);
    EXPECT_NE(r.message.find("templevel.sk2"), std::string::npos) << r.message;
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"level.sk2", "tables.skt", "templevel.sk2"}));
    EXPECT_EQ(LevelTestFolder::Read(dir.Path("templevel.sk2")), old);
  }
}

// The level changes on disk while it is copied: the check of the new file catches it.
TEST_P(InsertionFiles, ANewFileThatDoesNotMatchItsSourcesIsNotKept) {
  bool touched = false;
  const InsertResult r = Insert([&](int v) {
    // At 1000 the ranges are copied, so the change falls between copy and check. It must happen
    // once: a second XOR with FF would bring the old byte back and hide the difference.
    if (v == 1000 && !touched) {
      touched = true;
      auto bytes = LevelTestFolder::Read(levelPath);
      bytes[100] ^= 0xFF;  // a palette byte
      dir.Put("level.sk2", bytes);
    }
  });
  EXPECT_EQ(r.status, InsertStatus::IoError);
  EXPECT_NE(r.message.find("differ"), std::string::npos) << r.message;
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"level.sk2", "tables.skt"}));
}

TEST_P(InsertionFiles, TheLevelItselfIsNeverTheNewFile) {
  const auto levelBefore = LevelTestFolder::Read(levelPath);
  // Here the output name is given instead of derived, and it is the level: writing to it would
  // destroy the source of the copy.
  const InsertResult r = InsertListIntoLevel(listPath, levelPath, levelPath, "");
  EXPECT_EQ(r.status, InsertStatus::IoError);
  EXPECT_EQ(LevelTestFolder::Read(levelPath), levelBefore);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"level.sk2", "tables.skt"}));
}

TEST_P(InsertionFiles, ALevelNameWithoutAFolderWritesIntoTheProgramFolder) {
  const fs::path program = dir.Dir() / "program";
  fs::create_directory(program);
  const fs::path cwd = fs::current_path();
  fs::current_path(dir.Dir());
  const InsertResult r = InsertListIntoLevel(listPath, "level.sk2", std::nullopt, program.string());
  // Restored before the assertions, as a failing ASSERT returns at once and would leave later
  // tests in the wrong folder.
  fs::current_path(cwd);
  ASSERT_EQ(r.status, InsertStatus::Written) << r.message;
  EXPECT_EQ(r.newFile, (program / "templevel.sk2").string());
  EXPECT_EQ(LevelTestFolder::Read(r.newFile), expected);
}

INSTANTIATE_TEST_SUITE_P(Insertion, InsertionFiles, ::testing::Values(kVersion2, kVersion3),
                         [](const auto& info) { return VersionText(info.param); });

class InsertionRefusals : public ::testing::Test {
 protected:
  // Writes a small list with one record or group in every table and returns its path. The version
  // is a parameter, so a test can match it to the level or not.
  std::string List(std::int32_t version, const std::string& name = "tables.skt") {
    ListBuilder list;
    list.Version(version).AddObjectTexture({}).AddAnimGroup({0});
    list.AddSpriteTexture({}).AddSpriteSequence({1, -1, 0});
    return list.WriteTo(dir.Path(name)), dir.Path(name);
  }
  std::string Level(const LevelBuilder& b) { return dir.Put("level.sk2", b.Bytes()); }
  void ExpectNothingWritten(const std::vector<std::string>& files) {
    EXPECT_EQ(dir.Files(), files);
  }
  LevelTestFolder dir;
};

TEST_F(InsertionRefusals, VersionsThatDifferShowBoth) {
  const InsertResult r =
      InsertListIntoLevel(List(kVersion2), Level(LevelBuilder(kVersion3)), std::nullopt, "");
  EXPECT_EQ(r.status, InsertStatus::VersionsDiffer);
  EXPECT_EQ(r.listVersion, kVersion2);
  EXPECT_EQ(r.levelVersion, kVersion3);
  EXPECT_NE(r.message.find("0000002D"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("FF180038"), std::string::npos) << r.message;
  ExpectNothingWritten({"level.sk2", "tables.skt"});
}

TEST_F(InsertionRefusals, ALevelThatCannotBeWalkedTakesNoList) {
  LevelBuilder stopped(kVersion2);
  stopped.AddRoom({0, 0, 64, 64, 0, 0});  // 4096 sectors
  LevelBuilder first(kVersion1);
  for (const LevelBuilder* b : {&stopped, &first}) {
    // The list takes the level's version; otherwise the insertion could be refused for differing
    // versions and the level's own fault would go untested.
    const std::int32_t version = b == &first ? kVersion1 : kVersion2;
    const InsertResult r = InsertListIntoLevel(List(version), Level(*b), std::nullopt, "");
    EXPECT_EQ(r.status, InsertStatus::LevelUnusable) << r.message;
    EXPECT_NE(r.message.find("level.sk2"), std::string::npos) << r.message;
    ExpectNothingWritten({"level.sk2", "tables.skt"});
  }
}

TEST_F(InsertionRefusals, AListThatCannotBeReadWritesNothing) {
  const std::string level = Level(LevelBuilder(kVersion2));
  ListBuilder cut;
  // Two object textures of 20 bytes fill 40 bytes by themselves, so a list cut to 40 cannot hold
  // them and their count.
  cut.AddObjectTexture({}).AddObjectTexture({}).TruncateTo(40);
  cut.WriteTo(dir.Path("cut.skt"));
  for (const std::string& list : {dir.Path("missing.skt"), dir.Path("cut.skt")}) {
    const InsertResult r = InsertListIntoLevel(list, level, std::nullopt, "");
    EXPECT_EQ(r.status, InsertStatus::ListUnreadable) << r.message;
    EXPECT_NE(r.message.find(".skt"), std::string::npos) << r.message;
  }
  ExpectNothingWritten({"cut.skt", "level.sk2"});
}

TEST_F(InsertionRefusals, AMissingLevelIsAnInputError) {
  const InsertResult r =
      InsertListIntoLevel(List(kVersion2), dir.Path("gone.sk2"), std::nullopt, "");
  // A level that is not there counts as a file error, not as LevelUnusable, which stands for one
  // that opens but cannot be walked.
  EXPECT_EQ(r.status, InsertStatus::IoError);
  EXPECT_NE(r.message.find("gone.sk2"), std::string::npos) << r.message;
  ExpectNothingWritten({"tables.skt"});
}

}  // namespace
}  // namespace pixwright

namespace pixwright {
namespace {

// A list made from a level, as the New List command makes it, and inserted back into that
// level gives the level again, byte for byte: every table goes through the readers, the
// document and the writer, and every other byte is cut at the right place.
TEST(ImportAndInsertion, AListMadeFromALevelInsertsBackAsTheSameLevel) {
  for (std::int32_t version : {kVersion2, kVersion3}) {
    SCOPED_TRACE(VersionText(version));
    LevelTestFolder dir;
    LevelBuilder b(version);
    b.SetPatternFill(true).SetTileCount(1).AddRoom({2, 1, 2, 2, 1, 1}).AddRoom();
    b.SetCount(Block::Cameras, 3).SetCount(Block::Boxes, 2).SetCount(Block::Items, 5);
    std::vector<LevelBuilder::ObjectTexture> textures(130);
    for (std::size_t i = 0; i < textures.size(); ++i) {
      textures[i].attribute = static_cast<std::int16_t>(i % 3 == 0 ? -2 : 1);
      textures[i].tile = static_cast<std::int16_t>(i % 9);
      for (int k = 0; k < 4; ++k) {
        for (int c = 0; c < 4; ++c) {
          // Cut to 8 bits: the last byte is 129 * 7 + 48 + 3 = 954, stored as 186.
          textures[i].corners[k][c] = static_cast<std::uint8_t>(i * 7 + 16 * k + c);
        }
      }
    }
    std::vector<LevelBuilder::SpriteTexture> sprites;
    // Bytes from 200 up and negative words would come back changed if read with the wrong sign,
    // and 300 * i, up to 3000, if cut to a byte.
    for (std::int16_t i = 0; i < 11; ++i) {
      sprites.push_back({i, static_cast<std::uint8_t>(200 + i), 3, 64, -64, -10, -20,
                         static_cast<std::int16_t>(300 * i), 20});
    }
    // The first numbers run from -100000 to the largest signed 32-bit value, so they have to pass
    // through the document at full width.
    const std::vector<LevelBuilder::SpriteSequence> sequences = {
        {-100000, -4, 0}, {7, -1, 4}, {2147483647, -6, 5}};
    b.SetObjectTextures(textures).SetSpriteTextures(sprites).SetSpriteSequences(sequences);
    // Groups of different length, with texture 7 in two of them and 129, the last of the 130
    // textures, before 0: order and repeats have to survive.
    b.SetAnimatedTextureGroups({{1, 2, 3}, {7}, {12, 7, 129, 0}});
    const std::string level = dir.Put("level.sk2", b.Bytes());

    TextureListDocument document;
    const auto objects = MakeCatalogueTable("lsvObjects");
    const auto avail = MakeCatalogueTable("lsvAvailTextures");
    const auto spriteIndex = MakeCatalogueTable("lsvSpriteIndex");
    const ImportResult imported = ImportFromLevel(level, document, *objects, *avail, *spriteIndex);
    ASSERT_TRUE(imported.success) << imported.error;
    C_ListInfo list;
    // Init has to come first: it is given the document and the names, while PutAllListContents
    // takes no arguments.
    ASSERT_EQ(list.Init(dir.Path("new.skt"), level, "tiles.bmp", document), C_ListInfo::kOk);
    ASSERT_EQ(list.PutAllListContents(), C_ListInfo::kOk) << list.LastError();

    const InsertResult r = InsertListIntoLevel(dir.Path("new.skt"), level, std::nullopt, "");
    ASSERT_EQ(r.status, InsertStatus::Written) << r.message;
    EXPECT_EQ(LevelTestFolder::Read(r.newFile), LevelTestFolder::Read(level));
  }
}

}  // namespace
}  // namespace pixwright
