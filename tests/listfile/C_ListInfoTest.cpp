/*
 * Checks how C_ListInfo reads a list file's header, finds its sections and keeps or changes its
 * own state. A file holds a version, a type and two length-prefixed names, then four sections,
 * each a count followed by its records: object textures of 20 bytes, animation words of 2, sprites
 * of 16 and sequences of 8. The tests build such files with ListBuilder or byte by byte and load
 * them through Init, which also binds the document's tables, or through InitForInsert, which does
 * not. GetAllListContents and PutAllListContents then move rows between the file and the bound
 * tables.
 */
#include "listfile/C_ListInfo.h"

#include <gtest/gtest.h>

#include "ListFileFixture.h"

namespace pixwright {
namespace {

class ListInfoTest : public ListFileFixture {
 protected:
  std::string list() const { return Path("l.skt"); }
  // Declared before info, so the tables that Init binds are destroyed after the object bound to
  // them.
  TextureListDocument doc;
  C_ListInfo info;
};

// A stored name ends in a backslash and a '0', two ordinary characters, so "a.bmp" has length 7
// and an empty name still takes 2. The header is 4 + 2 + 2 + 7 + 2 + 2 = 19 bytes.
TEST_F(ListInfoTest, ANewStandAloneListWithAShortBitmapNameHasTheDocumentedHeader) {
  const std::int32_t version = kVersion3;
  ASSERT_EQ(info.Init(list(), "", "a.bmp", doc, &version), 0);
  EXPECT_FALSE(std::filesystem::exists(list()));  // Init writes nothing
  EXPECT_TRUE(info.Bound());
  EXPECT_EQ(info.Version(), kVersion3);
  EXPECT_EQ(info.VersionString(), "FF180038");
  EXPECT_EQ(info.BitMapName(), "a.bmp");
  EXPECT_EQ(info.LevelFileName(), "");
  ASSERT_EQ(info.PutAllListContents(), 0) << info.LastError();

  const std::vector<std::uint8_t> b = Bytes(list());
  const std::vector<std::uint8_t> head = {0x38, 0x00, 0x18, 0xFF, 0,   0, 7, 0,    'a', '.',
                                          'b',  'm',  'p',  '\\', '0', 2, 0, '\\', '0'};
  // Must stop the test here, as the next line reads 19 bytes through iterators.
  ASSERT_GE(b.size(), head.size());
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + 19), head);

  // Each offset points at a section's count. An empty section is just that 4-byte count, except
  // the animated one, which also holds the word for its number of groups: 19, 19 + 4 = 23, 23 + 4
  // + 2 = 29, then 33 and 37.
  ASSERT_EQ(info.InitForInsert(list()), 0);
  EXPECT_EQ(info.OffsetObjectTexture(), 19);
  EXPECT_EQ(info.OffsetAnimatedTexture(), 23);
  EXPECT_EQ(info.OffsetSpriteTexture(), 29);  // after W's single word
  EXPECT_EQ(info.OffsetSpriteSequence(), 33);
  EXPECT_EQ(info.Offset_EOF(), 37);
  EXPECT_EQ(static_cast<std::int64_t>(b.size()), 37);
  EXPECT_TRUE(info.SectionsComplete());
}

TEST_F(ListInfoTest, PropertiesDescribeTheSectionsWhereTheyLie) {
  ListBuilder b;
  b.Version(kVersion2).TypeLevel(3).BitMapName("C:\\tiles\\t.bmp").LevelFileName("D:\\lv.sk2");
  for (int i = 0; i < 12; ++i) b.AddObjectTexture({});
  // W = 1 + (1 + 2) + (1 + 1) = 6: the number of groups, then for each group a count word and its
  // members. At 2 bytes a word that makes the size of 12 expected below.
  b.AddAnimGroup({1, 2}).AddAnimGroup({3});
  b.AddSpriteTexture({}).AddSpriteTexture({}).AddSpriteSequence({});
  b.Trailer({1, 2, 3});
  const ListLayout at = b.WriteTo(list());

  ASSERT_EQ(info.InitForInsert(list()), 0);
  EXPECT_EQ(info.FileName(), list());
  EXPECT_EQ(info.Version(), kVersion2);
  EXPECT_EQ(info.VersionString(), "0000002D");
  EXPECT_EQ(info.TypeLevel(), 3);
  EXPECT_EQ(info.BitMapName(), "C:\\tiles\\t.bmp");
  EXPECT_EQ(info.LevelFileName(), "D:\\lv.sk2");
  EXPECT_EQ(info.OffsetObjectTexture(), at.objectTextures);
  EXPECT_EQ(info.NumberObjectTexture(), 12);
  // Sizes leave out the 4-byte count in front of the records: 12 * 20 = 240 here, 2 * 16 = 32 for
  // the sprites.
  EXPECT_EQ(info.SizeObjectTexture(), 240);
  EXPECT_EQ(info.OffsetAnimatedTexture(), at.animatedTextures);
  EXPECT_EQ(info.NumberAnimatedTexture(), 6);
  EXPECT_EQ(info.SizeAnimatedTexture(), 12);
  EXPECT_EQ(info.OffsetSpriteTexture(), at.spriteTextures);
  EXPECT_EQ(info.NumberSpriteTexture(), 2);
  EXPECT_EQ(info.SizeSpriteTexture(), 32);
  EXPECT_EQ(info.OffsetSpriteSequence(), at.spriteSequences);
  EXPECT_EQ(info.NumberSpriteSequence(), 1);
  EXPECT_EQ(info.SizeSpriteSequence(), 8);
  EXPECT_EQ(info.Offset_EOF(), at.end);  // the trailing bytes are not part of the list
  EXPECT_TRUE(info.SectionsComplete());
  EXPECT_FALSE(info.Bound());  // InitForInsert binds nothing
}

TEST_F(ListInfoTest, OddNameLengthsGiveEmptyNamesAndNeverReadBackwards) {
  // L1 = 0: no bitmap name, and L2 is read at 8.
  std::vector<std::uint8_t> bytes = {0x2D, 0, 0, 0, 0, 0, 0, 0, 4, 0, 'l', 'v', '\\', '0'};
  // Four zero counts end the file. The header before them is 4 + 2 + 2 + 0 + 2 + 4 = 14 bytes,
  // which is where the first section must be found.
  for (int i = 0; i < 4; ++i) bytes.insert(bytes.end(), {0, 0, 0, 0});
  PutBytes(list(), bytes);
  ASSERT_EQ(info.InitForInsert(list()), 0);
  EXPECT_EQ(info.BitMapName(), "");
  EXPECT_EQ(info.LevelFileName(), "lv");
  EXPECT_EQ(info.OffsetObjectTexture(), 14);

  // A negative L1 takes no bytes either; L1 = 1 takes one and still names nothing.
  ListBuilder negative;
  negative.BitMapName("").BitmapLengthField(-300).LevelFileName("lv");
  std::vector<std::uint8_t> n = negative.Build();
  n.erase(n.begin() + 8, n.begin() + 10);  // drop the "\0" that a length of -300 does not own
  PutBytes(list(), n);
  ASSERT_EQ(info.InitForInsert(list()), 0);
  EXPECT_EQ(info.BitMapName(), "");
  EXPECT_EQ(info.LevelFileName(), "lv");
  EXPECT_EQ(info.OffsetObjectTexture(), 14);

  // The single name byte lies at 8, so L2 is at 9 and the sections start at 9 + 2 + 4 = 15. One
  // byte cannot hold the two-character ending, so it names nothing.
  std::vector<std::uint8_t> one = {0x2D, 0, 0, 0, 0, 0, 1, 0, 'x', 4, 0, 'l', 'v', '\\', '0'};
  for (int i = 0; i < 4; ++i) one.insert(one.end(), {0, 0, 0, 0});
  PutBytes(list(), one);
  ASSERT_EQ(info.InitForInsert(list()), 0);
  EXPECT_EQ(info.BitMapName(), "");
  EXPECT_EQ(info.LevelFileName(), "lv");
  EXPECT_EQ(info.OffsetObjectTexture(), 15);
}

TEST_F(ListInfoTest, AHeaderCutShortIsNotAListAndChangesNothing) {
  // A valid list is loaded first, so that the checks after each refusal can tell kept values from
  // those of a new object.
  ListBuilder good;
  good.Version(kVersion3).BitMapName("keep.bmp");
  good.WriteTo(list());
  ASSERT_EQ(info.InitForInsert(list()), 0);

  const std::string bad = Path("bad.skt");
  ListBuilder longName;
  longName.BitMapName("x.bmp").BitmapLengthField(30000);
  // The bytes run out in three places: inside the version, inside a bitmap name that claims 30000
  // bytes, and halfway through the second length.
  for (const std::vector<std::uint8_t>& bytes :
       {std::vector<std::uint8_t>{1, 2, 3}, longName.Build(),
        std::vector<std::uint8_t>{0x2D, 0, 0, 0, 0, 0, 2, 0, '\\', '0', 9}}) {
    PutBytes(bad, bytes);
    EXPECT_EQ(info.InitForInsert(bad), C_ListInfo::kCannotOpen);
    EXPECT_NE(info.LastError().find(bad), std::string::npos) << info.LastError();
    EXPECT_EQ(info.FileName(), list());
    EXPECT_EQ(info.Version(), kVersion3);
    EXPECT_EQ(info.BitMapName(), "keep.bmp");
  }
}

TEST_F(ListInfoTest, SectionsThatDoNotLieInTheFileAreReportedAsAbsent) {
  struct Case {
    const char* what;
    ListBuilder builder;
    // Expected offsets of sections two to four and of the end; 0 means not found. A section's
    // start follows from the end of the one before, so once one does not fit, the later ones are 0
    // too.
    std::int32_t s2, s3, s4, eof;
  };
  ListBuilder truncated;
  truncated.AddObjectTexture({}).AddSpriteTexture({}).AddSpriteTexture({});
  const ListLayout t = truncated.Layout();
  // Keeps the sprite count and 6 bytes of the first 16-byte record. The sprite section's start is
  // still known, but not its end, so the sequences and the end of the list are reported as 0.
  truncated.TruncateTo(t.spriteTextures + 10);
  ListBuilder huge;
  huge.AddObjectTexture({}).ObjectTextureCount(0x7FFFFFFF);  // 20 * N overflows 32 bits
  ListBuilder negative;
  negative.ObjectTextureCount(-5).SpriteTextureCount(-1);
  const ListLayout n = negative.Layout();

  const auto i32 = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
  for (const Case& c :
       {Case{"truncated", truncated, i32(t.animatedTextures), i32(t.spriteTextures), 0, 0},
        Case{"huge", huge, 0, 0, 0, 0},
        // A negative count holds no records: the next section follows its count.
        Case{"negative", negative, i32(n.objectTextures + 4), i32(n.objectTextures + 4 + 6),
             i32(n.objectTextures + 14), i32(n.objectTextures + 18)}}) {
    c.builder.WriteTo(list());
    ASSERT_EQ(info.InitForInsert(list()), 0) << c.what;
    EXPECT_EQ(info.OffsetAnimatedTexture(), c.s2) << c.what;
    EXPECT_EQ(info.OffsetSpriteTexture(), c.s3) << c.what;
    EXPECT_EQ(info.OffsetSpriteSequence(), c.s4) << c.what;
    EXPECT_EQ(info.Offset_EOF(), c.eof) << c.what;
    // This holds for the negative case too, although its expected offsets are all set: finding the
    // sections is not enough, the counts must make sense as well.
    EXPECT_FALSE(info.SectionsComplete()) << c.what;
  }
  // info still holds the last case of the loop, the one with negative counts. The count is
  // reported as stored, while the size is held at 0.
  EXPECT_EQ(info.NumberObjectTexture(), -5);
  EXPECT_EQ(info.SizeObjectTexture(), 0);

  // 20 * 0x7FFFFFFF is 42949672940, far past 32 bits. The file loaded before this one had a sprite
  // count of -1; here the sprite section cannot be reached, so its count must read 0 and not keep
  // the old value.
  huge.WriteTo(list());
  ASSERT_EQ(info.InitForInsert(list()), 0);
  EXPECT_EQ(info.NumberObjectTexture(), 0x7FFFFFFF);
  EXPECT_EQ(info.SizeObjectTexture(), 0x7FFFFFFF);  // what it claims, saturated at 32 bits
  EXPECT_EQ(info.NumberSpriteTexture(), 0);
}

TEST_F(ListInfoTest, AWordCountBeyond16BitsWrapsInItsPropertyButIsStillRead) {
  std::vector<std::int16_t> big(20000, 4);
  std::vector<std::int16_t> rest(19997, 5);
  ListBuilder b;
  b.AddAnimGroup(big).AddAnimGroup(rest);  // W = 1 + 20001 + 19998 = 40000
  b.WriteTo(list());
  ASSERT_EQ(info.Init(list(), "", "", doc), 0);
  // The 16-bit property shows 40000 - 65536 = -25536. Code that needs the real count has to take
  // AnimatedTextureWords.
  EXPECT_EQ(info.NumberAnimatedTexture(), static_cast<std::int16_t>(40000));
  EXPECT_EQ(info.AnimatedTextureWords(), 40000);
  EXPECT_EQ(info.SizeAnimatedTexture(), 80000);
  ASSERT_EQ(info.GetAllListContents(), 0);
  EXPECT_EQ(doc.Anims().Count(), 2);
  // 20000 + 19997 members; the two count words and the number of groups make up the rest of W.
  EXPECT_EQ(doc.AnimDetails().Count(), 39997);
  EXPECT_EQ(doc.Anims().At(1)->Text(), "00000");  // the width of W
}

TEST_F(ListInfoTest, InitChoosesBetweenAnExistingListANewStandAloneListAndALevel) {
  // Existing file: its header wins over the names passed.
  ListBuilder b;
  b.Version(kVersion2).BitMapName("own.bmp").LevelFileName("own.sk2").AddObjectTexture({});
  b.WriteTo(list());
  const std::int32_t v3 = kVersion3;
  // The version and the bitmap name passed here differ from the file's, so taking either from the
  // caller would show.
  ASSERT_EQ(info.Init(list(), "", "other.bmp", doc, &v3), 0);
  EXPECT_EQ(info.Version(), kVersion2);
  EXPECT_EQ(info.BitMapName(), "own.bmp");
  EXPECT_EQ(info.LevelFileName(), "own.sk2");
  EXPECT_EQ(info.NumberObjectTexture(), 1);

  // Made from a level: the level's first four bytes are the version; the list is not read.
  const std::string level = Path("lv.sk2");
  // The first four bytes are 0xFF180038 in little-endian order, which is kVersion3. The two 9s lie
  // beyond the version.
  PutBytes(level, {0x38, 0x00, 0x18, 0xFF, 9, 9});
  C_ListInfo fromLevel;
  ASSERT_EQ(fromLevel.Init(list(), level, "t.bmp", doc), 0);
  EXPECT_EQ(fromLevel.Version(), kVersion3);
  EXPECT_EQ(fromLevel.TypeLevel(), 0);
  EXPECT_EQ(fromLevel.BitMapName(), "t.bmp");
  EXPECT_EQ(fromLevel.LevelFileName(), level);
  // Zero although list() exists and holds a texture: when a level is given, the old list's
  // sections are not looked up.
  EXPECT_EQ(fromLevel.OffsetObjectTexture(), 0);
  EXPECT_TRUE(fromLevel.Bound());

  // A level whose version cannot be read keeps the version the object had.
  ASSERT_EQ(fromLevel.Init(list(), Path("no-level.sk2"), "t.bmp", doc), 0);
  EXPECT_EQ(fromLevel.Version(), kVersion3);

  // A list that does not exist yet, without a level: stand-alone, version from the caller.
  C_ListInfo standAlone;
  ASSERT_EQ(standAlone.Init(Path("new.skt"), "", "t.bmp", doc, &v3), 0);
  EXPECT_EQ(standAlone.Version(), kVersion3);
  EXPECT_EQ(standAlone.BitMapName(), "t.bmp");
  EXPECT_TRUE(standAlone.Bound());
  EXPECT_FALSE(std::filesystem::exists(Path("new.skt")));
}

TEST_F(ListInfoTest, InitForNewFileNeverTakesTheHeaderOfTheFileItReplaces) {
  ListBuilder other;
  other.Version(kVersion2).BitMapName("other.bmp").LevelFileName("other.sk2");
  for (int i = 0; i < 5; ++i) other.AddObjectTexture({});
  other.WriteTo(list());
  RowTable::Row* row = doc.Textures().Add("T0", "0");
  // The save refuses an empty number cell, so the columns after the first are all filled.
  for (int c = 1; c < doc.Textures().ColumnCount(); ++c) doc.Textures().SetCell(*row, c, "1");

  ASSERT_EQ(info.InitForNewFile(list(), "", "mine.bmp", doc, kVersion3), 0);
  ASSERT_EQ(info.PutAllListContents(), 0) << info.LastError();
  ASSERT_EQ(info.InitForInsert(list()), 0);
  EXPECT_EQ(info.Version(), kVersion3);
  EXPECT_EQ(info.BitMapName(), "mine.bmp");
  EXPECT_EQ(info.LevelFileName(), "");
  // The document's one row, not the five of the file that was replaced.
  EXPECT_EQ(info.NumberObjectTexture(), 1);

  // With a level, the level's version wins; an unreadable level keeps the one given.
  const std::string level = Path("lv.sk2");
  PutBytes(level, {0x2D, 0, 0, 0});
  C_ListInfo withLevel;
  ASSERT_EQ(withLevel.InitForNewFile(list(), level, "mine.bmp", doc, kVersion3), 0);
  EXPECT_EQ(withLevel.Version(), kVersion2);
  ASSERT_EQ(withLevel.InitForNewFile(list(), Path("gone.sk2"), "mine.bmp", doc, kVersion3), 0);
  EXPECT_EQ(withLevel.Version(), kVersion3);
  EXPECT_EQ(withLevel.InitForNewFile("", "", "mine.bmp", doc, kVersion3), C_ListInfo::kCannotOpen);
}

TEST_F(ListInfoTest, AListThatCannotBeOpenedLeavesTheObjectAsItWas) {
  ListBuilder b;
  b.Version(kVersion3).BitMapName("keep.bmp");
  b.WriteTo(list());
  ASSERT_EQ(info.Init(list(), "", "", doc), 0);
  // A folder standing where a file is expected, and below it an empty name: two names that cannot
  // be opened as a list.
  std::filesystem::create_directory(Path("folder.skt"));
  for (const std::string& name : {Path("folder.skt"), std::string()}) {
    RowTable spare("lsvTextures", {"No"});
    // The spare table lives for one pass of the loop only. A refused Init must leave the earlier
    // names and binding in place.
    EXPECT_EQ(info.Init(name, "", "x.bmp", &spare, nullptr, nullptr, nullptr, nullptr, nullptr),
              C_ListInfo::kCannotOpen);
    EXPECT_FALSE(info.LastError().empty());
    EXPECT_EQ(info.FileName(), list());
    EXPECT_EQ(info.BitMapName(), "keep.bmp");
    EXPECT_TRUE(info.Bound());
    EXPECT_EQ(info.InitForInsert(name), C_ListInfo::kCannotOpen);
    EXPECT_EQ(info.FileName(), list());
  }
}

TEST_F(ListInfoTest, GetAllListContentsReReadsTheHeaderEachTime) {
  ListBuilder one;
  one.AddObjectTexture({});
  one.WriteTo(list());
  ASSERT_EQ(info.Init(list(), "", "", doc), 0);

  ListBuilder three;  // the file changes on disk after Init, with a longer bitmap name
  // A longer name moves the sections behind it, so offsets kept from Init would point at the wrong
  // bytes.
  three.BitMapName("a-much-longer-name.bmp");
  for (int i = 0; i < 3; ++i) three.AddObjectTexture({}).AddSpriteTexture({});
  three.WriteTo(list());
  ASSERT_EQ(info.GetAllListContents(), 0);
  EXPECT_EQ(doc.Textures().Count(), 3);
  EXPECT_EQ(doc.Sprites().Count(), 3);
  EXPECT_EQ(info.BitMapName(), "a-much-longer-name.bmp");

  // Gone from disk: reported, and the tables are not filled from the old offsets.
  doc.ClearTables();
  std::filesystem::remove(list());
  EXPECT_EQ(info.GetAllListContents(), C_ListInfo::kCannotOpen);
  EXPECT_TRUE(doc.Textures().Empty());

  // Without bound tables both calls return 0 and do nothing, so 0 alone does not prove that a file
  // was read or written.
  C_ListInfo unbound;
  EXPECT_EQ(unbound.GetAllListContents(), 0);
  EXPECT_EQ(unbound.PutAllListContents(), 0);
  EXPECT_EQ(FilesInDir(), 0u);
}

// Every prefix of a list and a few hundred damaged copies: reading never crashes, and no table
// holds more rows than the file has bytes for.
TEST_F(ListInfoTest, DamagedAndTruncatedFilesReadOnlyWhatTheyHold) {
  ListBuilder b;
  b.BitMapName("t.bmp").LevelFileName("l.sk2");
  for (int i = 0; i < 3; ++i) b.AddObjectTexture({}).AddSpriteTexture({}).AddSpriteSequence({});
  b.AddAnimGroup({1, 2}).AddAnimGroup({0});
  const std::vector<std::uint8_t> good = b.Build();
  const auto check = [&](const std::vector<std::uint8_t>& bytes) {
    PutBytes(list(), bytes);
    // New objects for each input, so that rows from an earlier copy cannot count against a shorter
    // one.
    TextureListDocument d;
    C_ListInfo reader;
    // Refusing the file is a valid outcome; only a file that was accepted has tables to measure.
    if (reader.Init(list(), "", "", d) != 0) return;
    reader.GetAllListContents();
    const auto length = static_cast<int>(bytes.size());
    // Each limit is the file's length divided by the size of one record, so 184 bytes allow at
    // most 184 / 20 = 9 textures. A group or a member takes at least one 2-byte word, hence the
    // shared limit for the two animation tables.
    EXPECT_LE(d.Textures().Count(), length / 20);
    EXPECT_LE(d.Sprites().Count(), length / 16);
    EXPECT_LE(d.Sequences().Count(), length / 8);
    EXPECT_LE(d.Anims().Count() + d.AnimDetails().Count(), length / 2);
    EXPECT_LE(reader.Offset_EOF(), length);
  };
  // Runs from the empty file, n = 0, to the undamaged one, n = good.size(), which must pass the
  // same limits.
  for (std::size_t n = 0; n <= good.size(); ++n) {
    check(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
  }
  // The fixed seed and the wraparound of unsigned arithmetic give the same damage in every run, so
  // a failure can be repeated. The new byte comes from the top 8 bits because the low bits of such
  // a generator repeat after a short period.
  std::uint32_t seed = 12345;
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 300; ++round) {
    std::vector<std::uint8_t> bad = good;
    for (int k = 0; k < 3; ++k) bad[next() % bad.size()] = static_cast<std::uint8_t>(next() >> 24);
    check(bad);
  }
}

}  // namespace
}  // namespace pixwright
