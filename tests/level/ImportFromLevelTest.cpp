/*
 * Checks that importing a level fills the tables of a TextureListDocument and three selection
 * lists, and that a level which cannot be imported is refused. Level builds a file with chosen
 * record counts; Imported owns the document and the lists and runs ImportFromLevel on them as it
 * is constructed. The tests then read row counts, keys and cells, or flatten the tables with
 * CellsOf to compare whole imports. The expected numbers follow from the counts passed to Level,
 * so the two have to change together.
 */
#include "level/ImportFromLevel.h"

#include <gtest/gtest.h>

#include "core/DigitStrings.h"
#include "core/TableCatalogue.h"
#include "core/TextureListDocument.h"
#include "level/LevelTestFolder.h"
#include "support/model/LevelBuilder.h"

namespace pixwright {
namespace {

using Cells = std::vector<std::vector<std::string>>;

// Puts the key in front of the cells, so two tables are equal only if their row keys match too.
Cells CellsOf(const RowTable& table) {
  Cells out;
  for (const auto& row : table) {
    std::vector<std::string> cells{row->Key()};
    for (int c = 0; c < table.ColumnCount(); ++c) cells.push_back(row->Cell(c));
    out.push_back(std::move(cells));
  }
  return out;
}

// A level with the given numbers of records in its four tables; every record differs.
LevelBuilder Level(std::int32_t version, int textures, int sprites, int animWords, int sequences) {
  LevelBuilder b(version);
  b.SetPatternFill(true).SetTileCount(1).AddRoom().SetCount(LevelBuilder::Block::Items, 3);
  std::vector<LevelBuilder::ObjectTexture> t(static_cast<std::size_t>(textures));
  // The values wrap at different lengths, 7, 3 and 256, so a whole record repeats only after 5376
  // of them; 1200 records stay distinct.
  for (int i = 0; i < textures; ++i) {
    t[i].tile = static_cast<std::int16_t>(i % 7);
    t[i].attribute = static_cast<std::int16_t>(i % 3 - 1);
    t[i].corners[1][1] = static_cast<std::uint8_t>(i);
    t[i].corners[3][3] = static_cast<std::uint8_t>(i * 3);
  }
  std::vector<LevelBuilder::SpriteTexture> s(static_cast<std::size_t>(sprites));
  for (int i = 0; i < sprites; ++i) {
    s[i] = {static_cast<std::int16_t>(i), static_cast<std::uint8_t>(i), 4, 16, 16, -8, -8, 8, 8};
  }
  std::vector<LevelBuilder::SpriteSequence> q(static_cast<std::size_t>(sequences));
  for (int i = 0; i < sequences; ++i) q[i] = {1000 + i, -2, static_cast<std::int16_t>(2 * i)};
  b.SetObjectTextures(t).SetSpriteTextures(s).SetSpriteSequences(q);
  if (animWords > 0) {
    // One word of group count, then groups of three members (four words each).
    std::vector<std::vector<std::int16_t>> groups;
    // Takes whole groups only: 29 words give (29 - 1) / 4 = 7 groups, and words that do not fill a
    // group are dropped. Group g holds textures g, g + 1 and g + 2.
    for (int w = 1; w + 4 <= animWords; w += 4) {
      const auto g = static_cast<std::int16_t>(groups.size());
      groups.push_back({g, static_cast<std::int16_t>(g + 1), static_cast<std::int16_t>(g + 2)});
    }
    b.SetAnimatedTextureGroups(groups);
  }
  return b;
}

struct Imported {
  TextureListDocument document;
  std::unique_ptr<RowTable> objects = MakeCatalogueTable("lsvObjects");
  std::unique_ptr<RowTable> avail = MakeCatalogueTable("lsvAvailTextures");
  std::unique_ptr<RowTable> spriteIndex = MakeCatalogueTable("lsvSpriteIndex");
  ImportResult result;

  // The import needs tables that already exist; the member initialisers above have made them by
  // the time this body runs. A test can import again into the same objects.
  explicit Imported(const std::string& level) {
    result = ImportFromLevel(level, document, *objects, *avail, *spriteIndex);
  }
  // Document tables first, then the three lists, so two imports line up table by table.
  std::vector<Cells> AllTables() {
    std::vector<Cells> out;
    for (RowTable* t : document.Tables()) out.push_back(CellsOf(*t));
    for (RowTable* t : {objects.get(), avail.get(), spriteIndex.get()}) out.push_back(CellsOf(*t));
    return out;
  }
};

TEST(ImportFromLevel, FillsTheTablesAndTheSelectionLists) {
  LevelTestFolder dir;
  Imported in(dir.Put("level.sk2", Level(kVersion2, 1200, 40, 29, 12).Bytes()));
  const ImportResult& r = in.result;
  EXPECT_TRUE(r.success) << r.error;
  EXPECT_TRUE(in.document.fromLevel);
  EXPECT_EQ(r.error, "");
  ASSERT_TRUE(r.walker);
  EXPECT_TRUE(r.walker->WalkComplete());
  EXPECT_EQ(r.textureCount, 1200);
  EXPECT_EQ(in.document.Textures().Count(), 1200);
  EXPECT_EQ(in.document.Sprites().Count(), 40);
  EXPECT_EQ(in.document.Sequences().Count(), 12);
  // 29 words hold 7 groups of 3 textures: 7 rows, and 21 detail rows.
  EXPECT_EQ(in.document.Anims().Count(), 7);
  EXPECT_EQ(in.document.AnimDetails().Count(), 21);
  EXPECT_EQ(r.animRows, 7);
  EXPECT_TRUE(r.animsRead);
  EXPECT_TRUE(r.sequencesRead);

  // At counts from 1. The rows None and All come first, so texture 0 is row 3 and texture 1199 is
  // row 1202; the list of available textures has no such rows.
  ASSERT_EQ(in.objects->Count(), 1202);
  EXPECT_EQ(in.objects->At(1)->Key(), "None");
  EXPECT_EQ(in.objects->At(2)->Key(), "All");
  EXPECT_EQ(in.objects->At(3)->Key(), "T0");
  EXPECT_EQ(in.objects->At(1202)->Key(), "T1199");
  EXPECT_EQ(in.objects->At(1202)->Text(), "1199");
  ASSERT_EQ(in.avail->Count(), 1200);
  EXPECT_EQ(in.avail->At(1)->Key(), "A0");
  EXPECT_EQ(in.avail->At(1200)->Key(), "A1199");
  EXPECT_EQ(in.spriteIndex->Count(), 42);

  // A record read from the level, not just counted.
  const RowTable& textures = in.document.Textures();
  const RowTable::Row* last = textures.Find("T1199");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->Text(), "1199");
  EXPECT_EQ(last->Cell(textures.ColumnOf("Tile#")), std::to_string(1199 % 7));
  // The corner byte was cut to 8 bits when the record was made: 1199 % 256 = 175.
  EXPECT_EQ(last->Cell(textures.ColumnOf("X2")), std::to_string(1199 % 256));
  EXPECT_EQ(in.document.Sequences().At(12)->Cell(in.document.Sequences().ColumnOf("ObjectID")),
            "1011");
}

TEST(ImportFromLevel, BothVersionsGiveTheSameTables) {
  LevelTestFolder dir;
  Imported v2(dir.Put("v2.sk2", Level(kVersion2, 50, 9, 13, 4).Bytes()));
  Imported v3(dir.Put("v3.sk2", Level(kVersion3, 50, 9, 13, 4).Bytes()));
  ASSERT_TRUE(v2.result.success) << v2.result.error;
  ASSERT_TRUE(v3.result.success) << v3.result.error;
  // The two files store their tables in a different order, so equal rows show that each table was
  // read from its own offset.
  EXPECT_EQ(v2.AllTables(), v3.AllTables());
  EXPECT_EQ(v3.result.textureCount, 50);
}

TEST(ImportFromLevel, EmptiesWhatItFillsBeforeReading) {
  LevelTestFolder dir;
  const std::string level = dir.Put("level.sk2", Level(kVersion2, 3, 2, 5, 1).Bytes());
  Imported in(level);
  // The constructor has already imported once. A second run that only added rows would give 6
  // textures instead of 3; the lists hold 3 + 2 and 2 + 2 rows.
  in.result = ImportFromLevel(level, in.document, *in.objects, *in.avail, *in.spriteIndex);
  EXPECT_TRUE(in.result.success) << in.result.error;
  EXPECT_EQ(in.document.Textures().Count(), 3);
  EXPECT_EQ(in.objects->Count(), 5);
  EXPECT_EQ(in.spriteIndex->Count(), 4);
}

// An empty table is imported as empty, and the tables after it are still read.
TEST(ImportFromLevel, EmptyTablesDoNotStopTheImport) {
  LevelTestFolder dir;
  // Each case leaves out one table in turn. 5 animation words make one group, 0 make none.
  struct Case {
    int textures, sprites, animWords, sequences;
  } cases[] = {{6, 2, 0, 3}, {0, 2, 5, 3}, {6, 0, 5, 3}, {6, 2, 5, 0}};
  for (const Case& c : cases) {
    Imported in(dir.Put("level.sk2",
                        Level(kVersion3, c.textures, c.sprites, c.animWords, c.sequences).Bytes()));
    const ImportResult& r = in.result;
    EXPECT_TRUE(r.success) << r.error;
    EXPECT_TRUE(in.document.fromLevel);
    EXPECT_EQ(in.document.Textures().Count(), c.textures);
    // The two fixed rows are there even without textures.
    EXPECT_EQ(in.objects->Count(), c.textures + 2);
    EXPECT_EQ(in.document.Sprites().Count(), c.sprites);
    EXPECT_EQ(in.spriteIndex->Count(), c.sprites + 2);
    EXPECT_EQ(in.document.Anims().Count(), c.animWords > 0 ? 1 : 0);
    EXPECT_EQ(r.animRows, in.document.Anims().Count());
    EXPECT_EQ(in.document.Sequences().Count(), c.sequences);
    // The read flags tell that a table was reached, not that it had rows.
    EXPECT_TRUE(r.animsRead);
    EXPECT_TRUE(r.sequencesRead);
  }
}

// A walk that stops early ends the import at the first table it did not reach.
TEST(ImportFromLevel, ALevelCutShortStopsAtTheFirstTableNotReached) {
  LevelTestFolder dir;
  LevelBuilder b = Level(kVersion3, 6, 2, 5, 3);
  const LevelBuilder::Layout layout = b.GetLayout();
  std::vector<std::uint8_t> bytes = b.Bytes();
  bytes.resize(static_cast<std::size_t>(layout.offsetCameras));  // ends after the sprite sequences
  Imported in(dir.Put("level.sk2", bytes));
  const ImportResult& r = in.result;
  EXPECT_FALSE(r.success);
  EXPECT_FALSE(in.document.fromLevel);
  // Both sprite tables lie whole before the cut, yet nothing of them is imported: the object
  // textures, which version 3 stores further back, are needed first.
  EXPECT_EQ(in.document.Sprites().Count(), 0);
  EXPECT_EQ(in.document.Sequences().Count(), 0);
  EXPECT_FALSE(r.animsRead);
  EXPECT_NE(r.error.find("level.sk2"), std::string::npos) << r.error;
}

TEST(ImportFromLevel, AFirstVersionLevelImportsNothing) {
  LevelTestFolder dir;
  Imported in(dir.Put("level.phd", LevelBuilder(kVersion1).Bytes()));
  EXPECT_FALSE(in.result.success);
  EXPECT_FALSE(in.document.fromLevel);
  EXPECT_EQ(in.result.textureCount, 0);
  // Not even the None and All rows are added for a level that was not walked.
  for (const Cells& table : in.AllTables()) EXPECT_TRUE(table.empty());
  EXPECT_NE(in.result.error.find("00000020"), std::string::npos) << in.result.error;
}

TEST(ImportFromLevel, AnEmptyNameReadsNothing) {
  Imported in("");
  EXPECT_FALSE(in.result.success);
  EXPECT_FALSE(in.document.fromLevel);
  EXPECT_FALSE(in.result.walker);
}

// A count that the file cannot hold does not size the selection lists.
TEST(ImportFromLevel, ATableRunningPastTheEndOfTheFileIsRefused) {
  LevelTestFolder dir;
  LevelBuilder b(kVersion2);
  // The count asks for 50000000 * 20 = 1000000000 bytes where 40 are given. The number is still
  // reported as textureCount, but no rows are made from it.
  b.SetObjectTexturesRaw(50000000, std::vector<std::uint8_t>(40));
  Imported in(dir.Put("level.sk2", b.Bytes()));
  EXPECT_FALSE(in.result.success);
  EXPECT_EQ(in.result.textureCount, 50000000);
  EXPECT_EQ(in.objects->Count(), 0);
  EXPECT_EQ(in.avail->Count(), 0);
  EXPECT_EQ(in.document.Textures().Count(), 0);
  EXPECT_NE(in.result.error.find("past the end"), std::string::npos) << in.result.error;
}

}  // namespace
}  // namespace pixwright
