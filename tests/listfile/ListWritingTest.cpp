/*
 * Checks what PutAllListContents writes from a document and what it leaves alone when it refuses.
 * A test binds doc through Init, fills the tables by hand or from a ListBuilder file with
 * GetAllListContents, saves, and then compares raw bytes or reads the result back with a second
 * document and reader. The save takes rows in table order, except that animation members are found
 * by key. In the failures tried here it returns kCannotOpen, LastError names the file, and an
 * existing file must stay as it was with no temporary one beside it.
 */
#include <gtest/gtest.h>

#include "ListFileFixture.h"
#include "core/TableOperations.h"
#include "listfile/C_ListInfo.h"

namespace pixwright {
namespace {

class ListWritingTest : public ListFileFixture {
 protected:
  std::string list() const { return Path("l.skt"); }

  // Binds a new stand-alone list (no names, version 2) to doc.
  void StartEmpty() {
    // list() must not exist yet, or Init would take the version and names from that file. Nothing
    // is on disk until the first save.
    const std::int32_t v2 = kVersion2;
    ASSERT_EQ(info.Init(list(), "", "", doc, &v2), 0);
  }
  // The first cell is the text given to Add, the others go to columns 1 and up. Give each number
  // the save needs, as an empty one is refused. An empty list throws at at(0).
  static void Row(RowTable& t, const std::string& key, const std::vector<std::string>& cells) {
    RowTable::Row* row = t.Add(key, cells.at(0));
    ASSERT_NE(row, nullptr) << key;
    for (std::size_t c = 1; c < cells.size(); ++c) t.SetCell(*row, static_cast<int>(c), cells[c]);
  }
  // Group("1", {"12", "13"}) adds row A1 with the cells 1, 2 and 12, and the member rows A10 (1-0,
  // 12) and A11 (1-1, 13). The save looks members up by exactly these keys, the group's key
  // followed by the position. At least one member is needed, since at(0) throws on an empty list.
  void Group(const std::string& no, const std::vector<std::string>& members) {
    Row(doc.Anims(), "A" + no, {no, std::to_string(members.size()), members.at(0)});
    for (std::size_t t = 0; t < members.size(); ++t) {
      Row(doc.AnimDetails(), "A" + no + std::to_string(t),
          {no + "-" + std::to_string(t), members[t]});
    }
  }
  // The 16-bit words of the animated-texture section, W first.
  std::vector<std::int32_t> AnimWords() {
    C_ListInfo read;
    EXPECT_EQ(read.InitForInsert(list()), 0);
    const std::vector<std::uint8_t> b = Bytes(list());
    std::vector<std::int32_t> words;
    const auto at = static_cast<std::size_t>(read.OffsetAnimatedTexture());
    // W is a 32-bit little-endian count of the words after it, so it includes the number of groups
    // but not itself.
    words.push_back(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
    for (std::int32_t i = 0; i < read.AnimatedTextureWords(); ++i) {
      // The cast brings back the sign: the bytes FF FF give -1, not 65535.
      words.push_back(static_cast<std::int16_t>(b[at + 4 + 2 * i] | b[at + 5 + 2 * i] << 8));
    }
    return words;
  }

  TextureListDocument doc;
  C_ListInfo info;
};

TEST_F(ListWritingTest, AnEmptyDocumentIs32Bytes) {
  StartEmpty();
  ASSERT_EQ(info.PutAllListContents(), 0) << info.LastError();
  const std::vector<std::uint8_t> expected = {0x2D, 0, 0,    0,   0, 0,  // Version, TypeLevel
                                              2,    0, '\\', '0',        // no bitmap name
                                              2,    0, '\\', '0',        // no level name
                                              0,    0, 0,    0,          // N1
                                              1,    0, 0,    0,   0, 0,  // W = 1, G = 0
                                              0,    0, 0,    0,   0, 0, 0, 0};  // N3, N4
  EXPECT_EQ(Bytes(list()), expected);

  TextureListDocument back;
  C_ListInfo reader;
  ASSERT_EQ(reader.Init(list(), "", "", back), 0);
  // The header takes 14 bytes, N1 takes 4, and W with the number of groups takes 6.
  EXPECT_EQ(reader.OffsetSpriteTexture(), 24);  // after W's single word
  EXPECT_EQ(reader.GetAllListContents(), 0);
  for (RowTable* t : back.Tables()) EXPECT_TRUE(t->Empty()) << t->Name();
}

TEST_F(ListWritingTest, AnimationGroupsWriteTheirCountWordAndMembers) {
  StartEmpty();
  Group("0", {"7", "8", "9"});
  ASSERT_EQ(info.PutAllListContents(), 0) << info.LastError();
  // W = 5 counts the words after it: one group, then 2, which is its three members less one, then
  // the three textures.
  EXPECT_EQ(AnimWords(), (std::vector<std::int32_t>{5, 1, 2, 7, 8, 9}));

  Group("1", {"12", "13"});
  ASSERT_EQ(info.PutAllListContents(), 0) << info.LastError();
  // The second group adds a count word and two members, so W goes from 5 to 8.
  EXPECT_EQ(AnimWords(), (std::vector<std::int32_t>{8, 2, 2, 7, 8, 9, 1, 12, 13}));
}

TEST_F(ListWritingTest, MembersAreFoundByTheGroupsKeyPrefixNotByTextureNumber) {
  StartEmpty();
  // Group 1 starts with texture 7, which is also a member of group 0; its member rows stand
  // before group 0's in the table.
  Row(doc.Anims(), "A0", {"0", "2", "5"});
  Row(doc.Anims(), "A1", {"1", "2", "7"});
  Row(doc.AnimDetails(), "A10", {"1-0", "7"});
  Row(doc.AnimDetails(), "A11", {"1-1", "9"});
  Row(doc.AnimDetails(), "A00", {"0-0", "5"});
  Row(doc.AnimDetails(), "A01", {"0-1", "7"});
  ASSERT_EQ(info.PutAllListContents(), 0) << info.LastError();
  // Group 0 gives 1, 5, 7 and group 1 gives 1, 7, 9. Starting from the first row that holds
  // texture 7, or taking members in table order, would mix the two.
  EXPECT_EQ(AnimWords(), (std::vector<std::int32_t>{7, 2, 1, 5, 7, 1, 7, 9}));
}

TEST_F(ListWritingTest, WhatIsReadAndWrittenBackIsTheSameFileAndTheSameTables) {
  ListBuilder b;
  b.Version(kVersion3).TypeLevel(0).BitMapName("tiles.bmp").LevelFileName("C:\\lv\\a.sk2");
  for (int i = 0; i < 11; ++i) {
    ObjectTextureRecord r;
    r.attribute = static_cast<std::int16_t>(i - 3);
    // Values at or near the ends of the 16-bit range, -32768 and then 32766 down to 32757, so that
    // a lost sign or a narrowed value shows up.
    r.tile = static_cast<std::int16_t>(i == 0 ? -32768 : 32767 - i);
    for (int k = 0; k < 4; ++k) r.corners[k] = {1, static_cast<std::uint8_t>(i * 20), 255, 0};
    b.AddObjectTexture(r);
  }
  // The group of one member matters here: its count word is 0, which must not be read as an empty
  // group.
  b.AddAnimGroup({1, 2, 3}).AddAnimGroup({3}).AddAnimGroup({10, 0});
  b.AddSpriteTexture({-1, 255, 0, 256, -256, -32768, 32767, 1, 2}).AddSpriteTexture({3});
  // The smallest 32-bit number is written as a subtraction because 2147483648 does not fit an int
  // before the minus is applied.
  b.AddSpriteSequence({-2147483647 - 1, -32768, 7}).AddSpriteSequence({2147483647, 32767, -1});
  b.WriteTo(list());
  const std::vector<std::uint8_t> original = Bytes(list());

  ASSERT_EQ(info.Init(list(), "", "", doc), 0);
  ASSERT_EQ(info.GetAllListContents(), 0);
  // The table shows the stored number negated, and At counts from 1. -32768 becomes 32768, which
  // 16 bits cannot hold, so the sign must be changed in a wider type.
  EXPECT_EQ(doc.Sequences().At(1)->Cell(1), "32768");
  EXPECT_EQ(doc.Sequences().At(2)->Cell(1), "-32767");

  ASSERT_EQ(info.PutAllListContents(), 0) << info.LastError();
  EXPECT_EQ(Bytes(list()), original);

  TextureListDocument back;
  C_ListInfo reader;
  ASSERT_EQ(reader.Init(list(), "", "", back), 0);
  ASSERT_EQ(reader.GetAllListContents(), 0);
  for (const char* name : {"lsvTextures", "lsvAnims", "lsvAnimDetails", "lsvSprites",
                           "lsvSequences", "lsvSequenceDetails"}) {
    EXPECT_EQ(Cells(*back.Table(name)), Cells(*doc.Table(name))) << name;
  }
}

TEST_F(ListWritingTest, SequencesStoreTheirNumberNegatedAndSortedTablesTheirOrder) {
  StartEmpty();
  Row(doc.Sequences(), "S0", {"0", "4", "12", "-9"});
  for (const char* tile : {"2", "10", "1"}) {
    Row(doc.Textures(), std::string("T") + tile,
        {tile, tile, "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
         "0"});
  }
  // SortByColumn counts columns from 1 while Cell counts from 0, so column 2 here is the Cell(1)
  // read at the end.
  SortByColumn(doc.Textures(), 2, true);  // "Tile#" as text: 1, 10, 2
  ASSERT_EQ(info.PutAllListContents(), 0) << info.LastError();

  TextureListDocument back;
  C_ListInfo reader;
  ASSERT_EQ(reader.Init(list(), "", "", back), 0);
  const std::vector<std::uint8_t> b = Bytes(list());
  const auto s4 = static_cast<std::size_t>(reader.OffsetSpriteSequence());
  // Skips the section's 4-byte count. The record is the object id -9 in four bytes, the number 4
  // stored as -4 (FC FF), and 12.
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + s4 + 4, b.end()),
            (std::vector<std::uint8_t>{0xF7, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 12, 0}));
  ASSERT_EQ(reader.GetAllListContents(), 0);
  std::vector<std::string> tiles;
  for (const auto& row : back.Textures()) tiles.push_back(row->Cell(1));
  EXPECT_EQ(tiles, (std::vector<std::string>{"1", "10", "2"}));
}

TEST_F(ListWritingTest, AShorterListReplacesALongerFileExactly) {
  ListBuilder longer;
  for (int i = 0; i < 50; ++i) longer.AddObjectTexture({}).AddSpriteTexture({});
  // The old file has at least 50 * 20 + 50 * 16 + 100 = 1900 bytes, so anything left over from it
  // would push the size past 32.
  longer.Trailer(std::vector<std::uint8_t>(100, 0xEE)).WriteTo(list());
  ASSERT_EQ(info.Init(list(), "", "", doc), 0);
  ASSERT_EQ(info.GetAllListContents(), 0);
  doc.ClearTables();
  ASSERT_EQ(info.PutAllListContents(), 0) << info.LastError();
  EXPECT_EQ(Bytes(list()).size(), 32u);
  EXPECT_EQ(FilesInDir(), 1u);  // no temporary file left behind
}

struct BadCell {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits
  // only.
  const char* what;
  const char* table;
  const char* key;
  const char* column;
  const char* text;  // nullptr removes the row instead
  // Part of the message is enough; the test checks for the file's path separately.
  const char* expected;
};

class BadCellTest : public ListWritingTest, public ::testing::WithParamInterface<BadCell> {};

TEST_P(BadCellTest, RefusesTheSaveNamingTableRowAndColumnAndLeavesTheFile) {
  ListBuilder b;
  for (int i = 0; i < 3; ++i) b.AddObjectTexture({}).AddSpriteTexture({}).AddSpriteSequence({});
  b.AddAnimGroup({1, 2, 3}).AddAnimGroup({4});
  b.WriteTo(list());
  const std::vector<std::uint8_t> before = Bytes(list());
  ASSERT_EQ(info.Init(list(), "", "", doc), 0);
  ASSERT_EQ(info.GetAllListContents(), 0);

  const BadCell& c = GetParam();
  RowTable& table = *doc.Table(c.table);
  // Keys of loaded rows count from 0: T0 to T2, S0 to S2, and the groups A0 with members A00 to
  // A02 and A1 with A10. A new case must name a row that exists here.
  RowTable::Row* row = table.Find(c.key);
  ASSERT_NE(row, nullptr);
  if (c.text) {
    table.SetCell(*row, c.column, c.text);
  } else {
    table.Remove(*row);
  }
  EXPECT_EQ(info.PutAllListContents(), C_ListInfo::kCannotOpen);
  const std::string& e = info.LastError();
  EXPECT_NE(e.find(list()), std::string::npos) << e;
  EXPECT_NE(e.find(c.expected), std::string::npos) << e;
  EXPECT_EQ(Bytes(list()), before);
  EXPECT_EQ(FilesInDir(), 1u);
}

// Each case breaks one cell, or removes one row, of a document that is otherwise valid. A
// sequence's Number is stored negated in 16 bits, so its range is mirrored: stored values from
// -32768 to 32767 allow -32767 to 32768 in the table, and 32769 is refused. In the last case group
// A0 still claims three members, but its member 2, A02, is gone.
INSTANTIATE_TEST_SUITE_P(
    Cells, BadCellTest,
    ::testing::Values(
        BadCell{"NotANumber", "lsvTextures", "T1", "X1", "abc",
                "lsvTextures row \"1\" (key T1), column \"X1\": \"abc\" is not a whole number"},
        BadCell{"Empty", "lsvTextures", "T0", "Trans", "", "column \"Trans\": \"\" is not"},
        BadCell{"ByteTooBig", "lsvTextures", "T2", "Y4Hi", "256",
                "column \"Y4Hi\": \"256\" is outside 0 to 255"},
        BadCell{"WordTooBig", "lsvTextures", "T2", "Tile#", "32768", "outside -32768 to 32767"},
        BadCell{"NegativeByte", "lsvSprites", "S1", "X", "-1",
                "lsvSprites row \"1\" (key S1), column \"X\""},
        BadCell{"NotDecimal", "lsvSprites", "S0", "Bottom", "1e3", "is not a whole number"},
        BadCell{"PlusSign", "lsvAnimDetails", "A01", "Texture #", "+5",
                "lsvAnimDetails row \"0-1\" (key A01), column \"Texture #\""},
        BadCell{"GroupCount", "lsvAnims", "A1", "Number", "x",
                "lsvAnims row \"1\" (key A1), column \"Number\""},
        BadCell{"ObjectIdTooBig", "lsvSequences", "S2", "ObjectID", "2147483648",
                "outside -2147483648 to 2147483647"},
        BadCell{"LengthTooBig", "lsvSequences", "S0", "Number", "32769",
                "column \"Number\": \"32769\" is outside -32767 to 32768"},
        BadCell{"MissingMember", "lsvAnimDetails", "A02", "", nullptr,
                "lsvAnims row \"0\" (key A0), column \"Number\": member 2 (key A02)"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ListWritingTest, ASaveThatFailsPartWayOrCannotReplaceLeavesTheOldFile) {
  ListBuilder b;
  for (int i = 0; i < 20; ++i) b.AddObjectTexture({}).AddSpriteTexture({});
  b.WriteTo(list());
  const std::vector<std::uint8_t> before = Bytes(list());
  ASSERT_EQ(info.Init(list(), "", "", doc), 0);
  ASSERT_EQ(info.GetAllListContents(), 0);
  // Makes the document differ from the file, so that an old file left in place can be told from a
  // newly written one.
  doc.Textures().Remove(1);

  FileFaults::FailWritesAfter(100);
  EXPECT_EQ(info.PutAllListContents(), C_ListInfo::kCannotOpen);
  EXPECT_NE(info.LastError().find(list()), std::string::npos) << info.LastError();
  EXPECT_EQ(Bytes(list()), before);
  EXPECT_EQ(FilesInDir(), 1u);
  // Switched off before the next fault is set, so that the second failure can only come from the
  // rename.
  FileFaults::FailWritesAfter(-1);

  FileFaults::FailRename(true);
  EXPECT_EQ(info.PutAllListContents(), C_ListInfo::kCannotOpen);
  EXPECT_NE(info.LastError().find("cannot replace"), std::string::npos) << info.LastError();
  EXPECT_EQ(Bytes(list()), before);
  EXPECT_EQ(FilesInDir(), 1u);
  FileFaults::FailRename(false);

  ASSERT_EQ(info.PutAllListContents(), 0) << info.LastError();
  // One texture fewer is 20 bytes less: the edited document came through both failed saves and is
  // now written in full.
  EXPECT_EQ(Bytes(list()).size(), before.size() - 20);
  EXPECT_TRUE(info.LastError().empty());
}

TEST_F(ListWritingTest, AFolderThatDoesNotExistIsReportedNotCreated) {
  const std::int32_t v2 = kVersion2;
  const std::string inMissing = Path("no-such-folder/l.skt");
  // Init accepts the path because a list that does not exist counts as a new one. The missing
  // folder matters only when the file is written.
  ASSERT_EQ(info.Init(inMissing, "", "", doc, &v2), 0);
  EXPECT_EQ(info.PutAllListContents(), C_ListInfo::kCannotOpen);
  EXPECT_NE(info.LastError().find(inMissing), std::string::npos) << info.LastError();
  EXPECT_EQ(FilesInDir(), 0u);
}

// The list is saved under a name the user typed; it must never take the place of the level or
// the bitmap it names, which are the user's own files.
TEST_F(ListWritingTest, AListIsNeverWrittenOverTheLevelOrTheBitmapItNames) {
  const std::string level = Path("level.sk2");
  const std::string bitmap = Path("tiles.bmp");
  PutBytes(level, {0x2D, 0, 0, 0, 1, 2, 3});
  PutBytes(bitmap, {'B', 'M', 9, 9});
  // A second name for the level's own data. Comparing the two paths as text would not notice that
  // they are the same file.
  std::filesystem::create_hard_link(level, Path("same-level.skt"));
  for (const std::string& target : {level, bitmap, Path("same-level.skt")}) {
    C_ListInfo save;
    // With a level given, Init does not read the target as a list, so it succeeds even on the
    // bitmap and the refusal is left to the save.
    ASSERT_EQ(save.Init(target, level, bitmap, doc), 0);
    EXPECT_EQ(save.PutAllListContents(), C_ListInfo::kCannotOpen) << target;
    EXPECT_NE(save.LastError().find(target), std::string::npos) << save.LastError();
  }
  EXPECT_EQ(Bytes(level), (std::vector<std::uint8_t>{0x2D, 0, 0, 0, 1, 2, 3}));
  EXPECT_EQ(Bytes(bitmap), (std::vector<std::uint8_t>{'B', 'M', 9, 9}));
  EXPECT_EQ(FilesInDir(), 3u);

  C_ListInfo beside;
  // The same level and bitmap with a separate target must succeed, which shows that the refusals
  // above come from the target alone.
  ASSERT_EQ(beside.Init(list(), level, bitmap, doc), 0);
  EXPECT_EQ(beside.PutAllListContents(), 0) << beside.LastError();
}

TEST_F(ListWritingTest, MoreSpritesThanTheReaderTakesBackAreRefused) {
  StartEmpty();
  {
    // The inner block ends the bulk change before the save reads the table.
    RowTable::BulkScope bulk(doc.Sprites());
    // 32768 is one more than a signed 16-bit number can hold. The cells are all set to valid
    // values, so the number of rows is the only reason left to refuse.
    for (int i = 0; i < 32768; ++i) {
      RowTable::Row* row = doc.Sprites().Add("S" + std::to_string(i), std::to_string(i));
      for (int c = 1; c < doc.Sprites().ColumnCount(); ++c) doc.Sprites().SetCell(*row, c, "0");
    }
  }
  EXPECT_EQ(info.PutAllListContents(), C_ListInfo::kCannotOpen);
  EXPECT_NE(info.LastError().find("lsvSprites has 32768"), std::string::npos) << info.LastError();
  EXPECT_FALSE(std::filesystem::exists(list()));
}

}  // namespace
}  // namespace pixwright
