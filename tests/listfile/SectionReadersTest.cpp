/*
 * Checks the four readers that turn sections of a list file into rows of text cells: object
 * textures, animated textures, sprite textures and sprite sequences. A test describes a list with
 * ListBuilder, writes it to disk, and hands a reader the file name, the section's offset from the
 * layout, a count, a size and the tables to fill. The tables belong to one document held by the
 * fixture, so calls within a test build on what earlier calls left there. The readers follow
 * different rules for zero counts, a zero size and rows already present, and several tests pin
 * these differences down side by side.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ListFileFixture.h"
#include "core/TableCatalogue.h"
#include "listfile/m_SpriteList.h"
#include "listfile/m_TextureList.h"

namespace pixwright {
namespace {

using m_SpriteList::ReadSpriteSequences;
using m_SpriteList::ReadSpriteTextures;
using m_TextureList::ReadAnimatedTextures;
using m_TextureList::ReadObjectTextures;

// GoogleTest builds a fresh fixture for each test, so rows in doc do not carry over from one test
// to the next. Write and file() must keep naming the same path, because the readers get the name
// and not the builder.
class SectionReadersTest : public ListFileFixture {
 protected:
  ListLayout Write(const ListBuilder& b) { return b.WriteTo(Path("l.skt")); }
  std::string file() const { return Path("l.skt"); }
  TextureListDocument doc;
};

ObjectTextureRecord Texture(std::int16_t attribute, std::int16_t tile) {
  ObjectTextureRecord r;
  r.attribute = attribute;
  r.tile = tile;
  return r;
}

TEST_F(SectionReadersTest, ObjectTexturesMapEveryFieldAndNumberRowsToTheCountsWidth) {
  ListBuilder b;
  // 0x8000 becomes -32768 as a signed 16-bit value, so the row also shows that the tile word is
  // printed signed and unmasked.
  ObjectTextureRecord first = Texture(-2, static_cast<std::int16_t>(0x8000));
  first.corners = {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 255, 0}}};
  b.AddObjectTexture(first);
  // With the first record this makes 120, a three-digit count, so row texts are padded to three
  // digits while keys stay unpadded.
  for (int i = 1; i < 120; ++i) b.AddObjectTexture(Texture(0, static_cast<std::int16_t>(i)));
  const ListLayout at = Write(b);

  RowTable& t = doc.Textures();
  // The size is 120 records of 20 bytes. Rows count from 1 but their numbers from 0, so At(120) is
  // record 119.
  ASSERT_TRUE(
      ReadObjectTextures(file(), static_cast<std::int32_t>(at.objectTextures), 120, 2400, &t));
  ASSERT_EQ(t.Count(), 120);
  EXPECT_EQ(t.At(1)->Text(), "000");
  EXPECT_EQ(t.At(1)->Key(), "T0");
  EXPECT_EQ(t.At(120)->Text(), "119");
  EXPECT_EQ(t.At(120)->Key(), "T119");
  EXPECT_EQ(t.At(120)->Cell(t.ColumnOf("Tile#")), "119");

  // Tile comes before attribute, the reverse of the Texture helper's arguments. The corner bytes
  // are regrouped: first the second and fourth byte of each corner (2, 4, 6, 8 and so on), then
  // the first and third (1, 3, 5, 7 and so on). The values 0 and 255 in the last corner show that
  // the bytes are read unsigned.
  const std::vector<std::string> expected = {"000", "-32768", "-2", "2",  "4",  "6", "8",
                                             "10",  "12",     "14", "0",  "1",  "3", "5",
                                             "7",   "9",      "11", "13", "255"};
  // The list above has 19 entries: the number text, tile, attribute and 16 corner bytes. A new
  // column needs an entry here too, or the index runs past the end.
  for (int c = 0; c < t.ColumnCount(); ++c) {
    EXPECT_EQ(t.At(1)->Cell(c), expected[static_cast<std::size_t>(c)]) << t.Headers()[c];
  }
}

TEST_F(SectionReadersTest, EmptyAndNegativeCountsFollowEachReadersRule) {
  ListBuilder b;
  // The single raw word 0 is the group count, so the animation section has one word and no groups.
  b.ObjectTextureCount(0).RawAnimWords({0}).SpriteTextureCount(0).SpriteSequenceCount(0);
  ListLayout at = Write(b);
  const auto o = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
  EXPECT_TRUE(ReadObjectTextures(file(), o(at.objectTextures), 1, 0, &doc.Textures()));
  EXPECT_TRUE(
      ReadAnimatedTextures(file(), o(at.animatedTextures), 1, 2, &doc.Anims(), &doc.AnimDetails()));
  // For a stored count of zero the two sprite readers report failure, while the two texture
  // readers above report success with no rows.
  EXPECT_FALSE(ReadSpriteTextures(file(), o(at.spriteTextures), 1, 0, &doc.Sprites()));
  EXPECT_FALSE(ReadSpriteSequences(file(), o(at.spriteSequences), 1, 8, &doc.Sequences(),
                                   &doc.SequenceDetails()));
  for (RowTable* table : doc.Tables()) EXPECT_TRUE(table->Empty()) << table->Name();

  ListBuilder n;
  // The raw words are a group count of -2 and a stray 5. The 5 must not be taken for the start of
  // a group, as the empty tables below confirm.
  n.ObjectTextureCount(-3).RawAnimWords({-2, 5}).SpriteTextureCount(-1).SpriteSequenceCount(-1);
  at = Write(n);
  EXPECT_TRUE(ReadObjectTextures(file(), o(at.objectTextures), 1, 0, &doc.Textures()));
  EXPECT_TRUE(
      ReadAnimatedTextures(file(), o(at.animatedTextures), 2, 4, &doc.Anims(), &doc.AnimDetails()));
  EXPECT_FALSE(ReadSpriteTextures(file(), o(at.spriteTextures), 1, 0, &doc.Sprites()));
  EXPECT_FALSE(ReadSpriteSequences(file(), o(at.spriteSequences), 1, 8, &doc.Sequences(),
                                   &doc.SequenceDetails()));
  for (RowTable* table : doc.Tables()) EXPECT_TRUE(table->Empty()) << table->Name();
}

TEST_F(SectionReadersTest, AnimationGroupsAndMembersCarryTheGroupsNumberText) {
  ListBuilder b;
  b.AddAnimGroup({7, 8, 9}).AddAnimGroup({12, 13});
  // Ten groups of one member each, with values 102 to 111. Together with the first two groups that
  // gives 12 groups and 3 + 2 + 10 = 15 members.
  for (int g = 2; g < 12; ++g) b.AddAnimGroup({static_cast<std::int16_t>(100 + g)});
  const ListLayout at = Write(b);  // W = 1 + 4 + 3 + 10 * 2 = 28: width 2

  ASSERT_TRUE(ReadAnimatedTextures(file(), static_cast<std::int32_t>(at.animatedTextures), 28, 56,
                                   &doc.Anims(), &doc.AnimDetails()));
  const RowTable& groups = doc.Anims();
  const RowTable& members = doc.AnimDetails();
  ASSERT_EQ(groups.Count(), 12);
  // The cells are key, number text, member count and first member. Unlike object texture keys,
  // group keys use the padded number, hence A00 and not A0.
  EXPECT_EQ(Cells(groups)[0], (std::vector<std::string>{"A00", "00", "3", "7"}));
  EXPECT_EQ(Cells(groups)[1], (std::vector<std::string>{"A01", "01", "2", "12"}));
  EXPECT_EQ(Cells(groups)[11], (std::vector<std::string>{"A11", "11", "1", "111"}));
  ASSERT_EQ(members.Count(), 15);
  // A member's key is the group's key followed by the member's index, and its text joins the two
  // numbers with a dash. Row 4 is the second member of group 1, since group 0 fills rows 0 to 2.
  EXPECT_EQ(Cells(members)[0], (std::vector<std::string>{"A000", "00-0", "7"}));
  EXPECT_EQ(Cells(members)[2], (std::vector<std::string>{"A002", "00-2", "9"}));
  EXPECT_EQ(Cells(members)[4], (std::vector<std::string>{"A011", "01-1", "13"}));

  // The width comes from the count the caller passes (a level passes its own).
  ASSERT_TRUE(ReadAnimatedTextures(file(), static_cast<std::int32_t>(at.animatedTextures), 100, 56,
                                   &doc.Anims(), &doc.AnimDetails()));
  // The count of 100 has three digits, so group 3 is now A003 although the file is the same. The
  // tables were emptied before this second read, which is why row 4 is group 3 again.
  EXPECT_EQ(doc.Anims().At(4)->Key(), "A003");
  EXPECT_EQ(doc.AnimDetails().At(1)->Text(), "000-0");
}

TEST_F(SectionReadersTest, SpritesAndSequencesMapTheirRecords) {
  ListBuilder b;
  b.AddSpriteTexture({-7, 200, 3, 64, -64, -10, -20, 10, 20});
  // Eleven more records bring the count to 12, so the texts become two digits wide while the keys
  // remain S0 to S11.
  for (int i = 1; i < 12; ++i) b.AddSpriteTexture({static_cast<std::int16_t>(i)});
  // Lengths are stored negated: -4 must come out as 4 and -1 as 1. The object id is stored first
  // but shown in the last column.
  b.AddSpriteSequence({-100000, -4, 12}).AddSpriteSequence({5, -1, 0});
  const ListLayout at = Write(b);

  ASSERT_TRUE(ReadSpriteTextures(file(), static_cast<std::int32_t>(at.spriteTextures), 12, 192,
                                 &doc.Sprites()));
  ASSERT_EQ(doc.Sprites().Count(), 12);
  EXPECT_EQ(Cells(doc.Sprites())[0], (std::vector<std::string>{"S0", "00", "-7", "200", "3", "64",
                                                               "-64", "-10", "-20", "10", "20"}));
  EXPECT_EQ(doc.Sprites().At(12)->Key(), "S11");
  EXPECT_EQ(doc.Sprites().At(12)->Text(), "11");

  ASSERT_TRUE(ReadSpriteSequences(file(), static_cast<std::int32_t>(at.spriteSequences), 2, 16,
                                  &doc.Sequences(), &doc.SequenceDetails()));
  EXPECT_EQ(Cells(doc.Sequences()),
            (std::vector<std::vector<std::string>>{{"S0", "0", "4", "12", "-100000"},
                                                   {"S1", "1", "1", "0", "5"}}));
  // Reading sequences fills the sequence table alone; the detail table passed with it gets no
  // rows.
  EXPECT_TRUE(doc.SequenceDetails().Empty());
}

TEST_F(SectionReadersTest, OnlyTheAnimationAndSequenceReadersEmptyTheirTablesFirst) {
  ListBuilder b;
  b.AddObjectTexture({}).AddAnimGroup({1}).AddSpriteTexture({}).AddSpriteSequence({1, -1, 0});
  const ListLayout at = Write(b);
  // A marker row in each table shows which readers append and which start over.
  for (RowTable* table : doc.Tables()) table->Add("Z", "left over");

  const auto o = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
  EXPECT_TRUE(ReadObjectTextures(file(), o(at.objectTextures), 1, 20, &doc.Textures()));
  // Three words are the group count, the group's own word and its one member, which makes 6 bytes.
  EXPECT_TRUE(
      ReadAnimatedTextures(file(), o(at.animatedTextures), 3, 6, &doc.Anims(), &doc.AnimDetails()));
  EXPECT_TRUE(ReadSpriteTextures(file(), o(at.spriteTextures), 1, 16, &doc.Sprites()));
  EXPECT_TRUE(ReadSpriteSequences(file(), o(at.spriteSequences), 1, 8, &doc.Sequences(),
                                  &doc.SequenceDetails()));
  // A count of 2 is the marker plus the one record read, while a count of 1 below means that the
  // marker was removed first.
  EXPECT_EQ(doc.Textures().Count(), 2);
  EXPECT_EQ(doc.Sprites().Count(), 2);
  EXPECT_EQ(doc.Anims().Count(), 1);
  EXPECT_EQ(doc.AnimDetails().Count(), 1);
  EXPECT_EQ(doc.Sequences().Count(), 1);
  EXPECT_TRUE(doc.SequenceDetails().Empty());
  EXPECT_FALSE(doc.Anims().Find("Z"));
}

// One set of arguments shared by all four readers. Each case breaks a single argument, so a
// failure points to the check that is absent.
struct Precondition {
  const char* what;
  bool emptyName;
  std::int32_t offset;
  std::int32_t count;
  std::int32_t size;
  bool nullTable;
};

// WithParamInterface adds GetParam to the existing fixture, so these cases reuse its path helper
// and document.
class ReaderPreconditionTest : public SectionReadersTest,
                               public ::testing::WithParamInterface<Precondition> {};

TEST_P(ReaderPreconditionTest, FailsAndTouchesNothing) {
  ListBuilder b;
  b.AddObjectTexture({}).AddAnimGroup({1}).AddSpriteTexture({}).AddSpriteSequence({1, -1, 0});
  // The file is written even for the failing cases, so a refusal comes from the bad argument and
  // not from an absent file.
  Write(b);
  for (RowTable* table : doc.Tables()) table->Add("Z", "kept");
  const Precondition& p = GetParam();
  const std::string name = p.emptyName ? "" : file();
  const auto t = [&](RowTable& table) { return p.nullTable ? nullptr : &table; };

  EXPECT_FALSE(ReadObjectTextures(name, p.offset, p.count, p.size, t(doc.Textures())));
  EXPECT_FALSE(
      ReadAnimatedTextures(name, p.offset, p.count, p.size, t(doc.Anims()), t(doc.AnimDetails())));
  EXPECT_FALSE(ReadSpriteTextures(name, p.offset, p.count, p.size, t(doc.Sprites())));
  EXPECT_FALSE(ReadSpriteSequences(name, p.offset, p.count, p.size, t(doc.Sequences()),
                                   t(doc.SequenceDetails())));
  // The animation and sequence tables keep their row too, so these readers must check their
  // arguments before they empty anything.
  for (RowTable* table : doc.Tables()) {
    EXPECT_EQ(table->Count(), 1) << table->Name();
  }
}

// The name function turns what into part of the test name, so the texts must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Readers, ReaderPreconditionTest,
                         ::testing::Values(Precondition{"NoFileName", true, 8, 1, 8, false},
                                           Precondition{"OffsetZero", false, 0, 1, 8, false},
                                           Precondition{"CountZero", false, 8, 0, 8, false},
                                           Precondition{"NoTable", false, 8, 1, 8, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// A size of zero stops the sequence reader before it empties its tables. The other three readers
// accept a size of zero, as the tests with oversized counts below rely on.
TEST_F(SectionReadersTest, SequencesWithSizeZeroAreNotReadAndKeepTheirTables) {
  ListBuilder b;
  b.AddSpriteSequence({1, -4, 0});
  const ListLayout at = Write(b);
  doc.Sequences().Add("Z", "kept");
  doc.SequenceDetails().Add("Z", "kept");
  EXPECT_FALSE(ReadSpriteSequences(file(), static_cast<std::int32_t>(at.spriteSequences), 1, 0,
                                   &doc.Sequences(), &doc.SequenceDetails()));
  EXPECT_EQ(doc.Sequences().Count(), 1);
  EXPECT_EQ(doc.SequenceDetails().Count(), 1);
}

// Unlike a bad argument, a file that cannot be opened is noticed after the animation and sequence
// tables have been emptied. The other two tables keep their marker row.
TEST_F(SectionReadersTest, AMissingFileReadsNothingButStillEmptiesAnimsAndSequences) {
  for (RowTable* table : doc.Tables()) table->Add("Z", "x");
  const std::string missing = Path("missing.skt");
  EXPECT_FALSE(ReadObjectTextures(missing, 19, 1, 20, &doc.Textures()));
  EXPECT_FALSE(ReadAnimatedTextures(missing, 19, 1, 2, &doc.Anims(), &doc.AnimDetails()));
  EXPECT_FALSE(ReadSpriteTextures(missing, 19, 1, 16, &doc.Sprites()));
  EXPECT_FALSE(ReadSpriteSequences(missing, 19, 1, 8, &doc.Sequences(), &doc.SequenceDetails()));
  // The failed reads must not create the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(doc.Textures().Count(), 1);
  EXPECT_EQ(doc.Sprites().Count(), 1);
  EXPECT_TRUE(doc.Anims().Empty());
  EXPECT_TRUE(doc.AnimDetails().Empty());
  EXPECT_TRUE(doc.Sequences().Empty());
}

// Counts that claim more than the file holds: each reader takes the whole records that are
// there and stops, whatever the count says.
TEST_F(SectionReadersTest, CountsBeyondTheFileReadOnlyWhatIsThere) {
  const auto o = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
  constexpr std::int32_t kHuge = 0x7FFFFFFF;
  {
    ListBuilder b;
    b.AddObjectTexture({}).AddObjectTexture({}).AddObjectTexture({}).ObjectTextureCount(kHuge);
    // The layout is taken before the cut, because the position of the cut is worked out from the
    // section's offset.
    const ListLayout at = b.Layout();
    b.TruncateTo(at.objectTextures + 4 + 3 * 20 - 7).WriteTo(file());  // 2.65 records
    EXPECT_TRUE(ReadObjectTextures(file(), o(at.objectTextures), kHuge, 0, &doc.Textures()));
    EXPECT_EQ(doc.Textures().Count(), 2);
    EXPECT_EQ(doc.Textures().At(1)->Text(), "0000000000");  // the width of the stored count
  }
  {
    ListBuilder b;
    b.AddSpriteTexture({}).AddSpriteTexture({}).SpriteTextureCount(kHuge);
    b.AddSpriteSequence({1, -1, 0}).SpriteSequenceCount(kHuge);
    ListLayout at = b.Layout();
    // The cut leaves the 4-byte count, one whole 16-byte record and 10 bytes of the second, so one
    // row is expected although the caller asks for two.
    b.TruncateTo(at.spriteTextures + 4 + 16 + 10).WriteTo(file());
    EXPECT_TRUE(ReadSpriteTextures(file(), o(at.spriteTextures), 2, 0, &doc.Sprites()));
    EXPECT_EQ(doc.Sprites().Count(), 1);
    // The sequences get a list of their own, since the one above ends inside its sprite textures.
    ListBuilder s;
    s.AddSpriteSequence({1, -1, 0}).AddSpriteSequence({2, -2, 0}).SpriteSequenceCount(kHuge);
    at = s.WriteTo(file());
    EXPECT_TRUE(ReadSpriteSequences(file(), o(at.spriteSequences), 2, 16, &doc.Sequences(),
                                    &doc.SequenceDetails()));
    EXPECT_EQ(doc.Sequences().Count(), 2);
  }
  {
    // G says 30000 groups and W a billion words; the file ends inside the second group.
    ListBuilder b;
    // The counts are overridden after the groups are added, so the words stay real while the
    // totals claim far more.
    b.AddAnimGroup({4, 5}).AddAnimGroup({6, 7, 8}).AnimGroupCount(30000).AnimWordCount(1 << 30);
    const ListLayout at = b.Layout();
    b.TruncateTo(at.animatedTextures + 4 + 2 * 6).WriteTo(file());  // G, 1, 4, 5, 2, 6
    EXPECT_TRUE(ReadAnimatedTextures(file(), o(at.animatedTextures), 1 << 30, 0, &doc.Anims(),
                                     &doc.AnimDetails()));
    ASSERT_EQ(doc.Anims().Count(), 2);
    EXPECT_EQ(doc.Anims().At(2)->Cell(1), "3");  // its stored member count stays visible
    // Members 4, 5 and 6 were read before the file ended; 7 and 8 were cut off.
    EXPECT_EQ(doc.AnimDetails().Count(), 3);
  }
}

TEST_F(SectionReadersTest, AnimationWordsAfterTheSectionsWordCountAreNotMembers) {
  // W = 3 covers G and the first group's word and one member; the sprite section follows.
  ListBuilder b;
  // The group's word announces two members, but the limit of three words admits the first one
  // only.
  b.AddAnimGroup({4, 5}).AnimWordCount(3).AddSpriteTexture({});
  const ListLayout at = b.WriteTo(file());
  ASSERT_TRUE(ReadAnimatedTextures(file(), static_cast<std::int32_t>(at.animatedTextures), 3, 6,
                                   &doc.Anims(), &doc.AnimDetails()));
  EXPECT_EQ(doc.Anims().Count(), 1);
  // A count of 3 has one digit, so the group is A0 and its member 0 becomes A00.
  EXPECT_EQ(Cells(doc.AnimDetails()), (std::vector<std::vector<std::string>>{{"A00", "0-0", "4"}}));
}

// 32767 is the largest signed 16-bit value. One record more is written, and both readers must
// still return true while leaving it out.
TEST_F(SectionReadersTest, SpriteAndSequenceLoopsStopAt32767Rows) {
  ListBuilder b;
  for (int i = 0; i < 32768; ++i) b.AddSpriteTexture({}).AddSpriteSequence({i, -1, 0});
  const ListLayout at = b.WriteTo(file());
  ASSERT_TRUE(ReadSpriteTextures(file(), static_cast<std::int32_t>(at.spriteTextures), 32768, 0,
                                 &doc.Sprites()));
  // The size of 8 covers one record, yet 32767 rows are expected: it has to be non-zero here but
  // does not limit the reading.
  ASSERT_TRUE(ReadSpriteSequences(file(), static_cast<std::int32_t>(at.spriteSequences), 32768, 8,
                                  &doc.Sequences(), &doc.SequenceDetails()));
  EXPECT_EQ(doc.Sprites().Count(), 32767);
  EXPECT_EQ(doc.Sequences().Count(), 32767);
}

TEST_F(SectionReadersTest, FillingAThousandRowsTellsObserversOnce) {
  ListBuilder b;
  for (int i = 0; i < 1000; ++i) {
    b.AddObjectTexture({}).AddSpriteTexture({}).AddAnimGroup({1, 2}).AddSpriteSequence({});
  }
  const ListLayout at = b.WriteTo(file());
  // The vector gets its full size at once, because the tables hold pointers to its elements.
  std::vector<CountingObserver> seen(6);
  const auto tables = doc.Tables();
  for (std::size_t i = 0; i < 6; ++i) tables[i]->AddObserver(&seen[i]);
  const auto o = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
  ReadObjectTextures(file(), o(at.objectTextures), 1000, 0, &doc.Textures());
  // 3001 words are the group count plus 1000 groups of three words, each a group word and two
  // members.
  ReadAnimatedTextures(file(), o(at.animatedTextures), 3001, 0, &doc.Anims(), &doc.AnimDetails());
  ReadSpriteTextures(file(), o(at.spriteTextures), 1000, 0, &doc.Sprites());
  ReadSpriteSequences(file(), o(at.spriteSequences), 1000, 8, &doc.Sequences(),
                      &doc.SequenceDetails());
  // The sixth table is left out because the sequence reader puts no rows in the detail table, so
  // that table has to come last in Tables(). The check is at least 1000 because the animation
  // members number 2000.
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_GE(tables[i]->Count(), 1000) << tables[i]->Name();
    // A single reset and no row or cell notices means that the readers fill a table as one batch,
    // including the emptying that two of them do first.
    EXPECT_EQ(seen[i].resets, 1) << tables[i]->Name();
    EXPECT_EQ(seen[i].inserts + seen[i].cellChanges, 0) << tables[i]->Name();
  }
  // The observers are local and die before the fixture's document, so they must be detached here.
  for (std::size_t i = 0; i < 6; ++i) tables[i]->RemoveObserver(&seen[i]);
}

}  // namespace
}  // namespace pixwright
