/*
 * Covers a table of rows that can be reached by position, counted from 1, or by a unique key,
 * along with its sorting, its observers and the document built on such tables. Observers hear of
 * single changes one by one, but a bulk scope replaces them with one pair of reset events. A
 * chosen sort order stays in force, so later additions and cell edits move rows to their sorted
 * place.
 */
#include "core/RowTable.h"

#include <gtest/gtest.h>

#include "core/TableCatalogue.h"
#include "core/TableOperations.h"
#include "core/TextureListDocument.h"

namespace pixwright {
namespace {

// Lists the row texts in their current order, which lets a test compare a whole sort result at
// once.
std::vector<std::string> Texts(const RowTable& t) {
  std::vector<std::string> out;
  for (const auto& r : t) out.push_back(r->Text());
  return out;
}

// Writes each notification down as short text: "ins 1-1" gives the first and last row, "cell 1:0"
// a row and a column. The second number passed to CellsChanged is not recorded.
struct Recorder : RowTableObserver {
  std::vector<std::string> events;
  void BeforeRowsInserted(const RowTable&, int a, int b) override {
    events.push_back("ins " + std::to_string(a) + "-" + std::to_string(b));
  }
  void BeforeRowsRemoved(const RowTable&, int a, int b) override {
    events.push_back("rem " + std::to_string(a) + "-" + std::to_string(b));
  }
  void CellsChanged(const RowTable&, int a, int, int c) override {
    events.push_back("cell " + std::to_string(a) + ":" + std::to_string(c));
  }
  void BeforeReset(const RowTable&) override { events.push_back("reset<"); }
  void AfterReset(const RowTable&) override { events.push_back("reset>"); }
};

TEST(RowTable, KeysAreUniqueAndFoundDirectly) {
  RowTable t("t", {"No", "A"});
  RowTable::Row* r = t.Add("T0", "000");
  ASSERT_NE(r, nullptr);
  // A key that is taken makes Add return null and leaves the table as it was.
  EXPECT_EQ(t.Add("T0", "again"), nullptr);
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.Find("T0"), r);
  EXPECT_EQ(t.Find("t0"), nullptr);
  EXPECT_EQ(r->Cell(1), "");   // never written
  EXPECT_EQ(r->Cell(42), "");  // no such column
  t.SetCell(*r, "A", "5");
  EXPECT_EQ(r->CellInt(1), 5);
  EXPECT_EQ(t.AddUnkeyed("x")->HasKey(), false);
  // Removing by position moves the later rows up, so "x" becomes row 1 and must know it.
  t.Remove(1);
  EXPECT_EQ(t.Find("T0"), nullptr);
  EXPECT_EQ(t.At(1)->Text(), "x");
  EXPECT_EQ(t.At(1)->Position(), 1);
  EXPECT_EQ(t.At(0), nullptr);
  EXPECT_EQ(t.At(2), nullptr);
}

TEST(RowTable, KeyIndexSurvivesManyRemovalsAndReuse) {
  RowTable t("t", {"No", "A"});
  for (int i = 0; i < 3000; ++i) t.Add("K" + std::to_string(i), std::to_string(i));
  // Remove every third row from the middle outwards, then look every key up again.
  for (int i = 2999; i >= 0; i -= 3) t.Remove(*t.Find("K" + std::to_string(i)));
  for (int i = 0; i < 3000; ++i) {
    const RowTable::Row* r = t.Find("K" + std::to_string(i));
    if (i % 3 == 2) {
      EXPECT_EQ(r, nullptr) << i;
    } else {
      ASSERT_NE(r, nullptr) << i;
      EXPECT_EQ(r->Text(), std::to_string(i));
      // A row's own position must agree with the place where the table finds it, even after rows
      // before it have gone.
      EXPECT_EQ(t.At(r->Position()), r);
    }
  }
  // Reused rows start clean: no old cells, check marks or keys.
  t.SetCell(*t.Find("K0"), 1, "old");
  t.SetChecked(*t.Find("K0"), true);
  t.Remove(*t.Find("K0"));
  RowTable::Row* fresh = t.Add("new", "n");
  EXPECT_EQ(fresh->Cell(1), "");
  EXPECT_FALSE(fresh->Checked());
  EXPECT_EQ(t.Find("K0"), nullptr);
  // Removing K0 made it 1999, and the new row brings it back to 2000.
  EXPECT_EQ(t.Count(), 2000);
  // K0 is free again and may be given to another row, which drops that row's former key. K1 still
  // belongs to a row, so asking for it fails.
  ASSERT_TRUE(t.SetKey(*fresh, "K0"));
  EXPECT_EQ(t.Find("K0"), fresh);
  EXPECT_EQ(t.Find("new"), nullptr);
  EXPECT_FALSE(t.SetKey(*fresh, "K1"));
}

TEST(RowTable, SortIsCaseInsensitiveTextAndStaysOn) {
  RowTable t("t", {"No", "Tile#"});
  for (const char* tile : {"2", "10", "b", "A", "1"}) {
    RowTable::Row* r = t.Add(std::string("k") + tile, tile);
    t.SetCell(*r, 1, tile);
  }
  SortByColumn(t, 2, true);  // the header's position counted from 1
  // The cells compare as text, so "10" comes before "2", and "A" before "b" regardless of case.
  EXPECT_EQ(Texts(t), (std::vector<std::string>{"1", "10", "2", "A", "b"}));
  t.SetCell(*t.Add("k0", "0"), 1, "0");
  // "a" equals "A" when case is ignored, and the row added later must stand behind the earlier
  // one.
  t.SetCell(*t.Add("ka", "a"), 1, "a");
  {
    // Rows added in bulk must also be in sorted place once the scope has ended.
    RowTable::BulkScope bulk(t);
    t.SetCell(*t.Add("kZ", "Z"), 1, "Z");
    t.SetCell(*t.Add("k00", "00"), 1, "00");
  }
  EXPECT_EQ(t.At(1)->Text(), "0");
  EXPECT_EQ(t.At(2)->Text(), "00");
  EXPECT_EQ(t.At(t.Count())->Text(), "Z");
  t.Remove(*t.Find("kZ"));
  t.Remove(*t.Find("k00"));
  EXPECT_EQ(Texts(t), (std::vector<std::string>{"0", "1", "10", "2", "A", "a", "b"}));
  for (int i = 1; i <= t.Count(); ++i) EXPECT_EQ(t.At(i)->Position(), i);
  // Position 1 is the first column, the row text itself, now in descending order.
  SortByColumn(t, 1, false);
  EXPECT_EQ(t.At(1)->Text(), "b");
}

// Text order matches number order only when the numbers have equal width; "8" without its zero
// would come after "10". Sort counts columns from 0, unlike SortByColumn.
TEST(RowTable, ZeroFilledNumbersSortNumerically) {
  RowTable t("t", {"No"});
  for (const char* s : {"10", "08", "09"}) t.Add(s, s);
  t.Sort(0, true);
  EXPECT_EQ(Texts(t), (std::vector<std::string>{"08", "09", "10"}));
}

TEST(RowTable, ObserversAndBulkScope) {
  RowTable t("t", {"No", "A"});
  Recorder rec;
  t.AddObserver(&rec);
  t.Add("a", "a");
  t.SetCell(*t.At(1), 1, "x");
  t.SetCell(*t.At(1), 1, "x");  // no change, no event
  // A check mark is reported as a change of column 0.
  t.SetChecked(*t.At(1), true);
  t.Remove(1);
  {
    RowTable::BulkScope bulk(t);
    for (int i = 0; i < 1000; ++i) t.Add(std::to_string(i), "r");
  }
  EXPECT_EQ(rec.events, (std::vector<std::string>{"ins 1-1", "cell 1:1", "cell 1:0", "rem 1-1",
                                                  "reset<", "reset>"}));
  t.RemoveObserver(&rec);
  t.Clear();
  // Still the six events from above, so Clear did not reach the removed observer.
  EXPECT_EQ(rec.events.size(), 6u);
}

TEST(TableOperations, FillNumberList) {
  RowTable t("lsvObjects", {""}, true);
  FillNumberList(t, 0, "T", true);
  // A count of 0 leaves just the two special rows. The next call replaces them instead of adding
  // to them.
  EXPECT_EQ(Texts(t), (std::vector<std::string>{"None", "All"}));
  FillNumberList(t, 3, "T", false);
  EXPECT_EQ(Texts(t), (std::vector<std::string>{"0", "1", "2"}));
  // The key is the prefix plus the number, which starts at 0, so row 3 has the key "T2".
  EXPECT_EQ(t.At(3)->Key(), "T2");
}

TEST(TableCatalogue, DocumentTablesHaveTheirHeaders) {
  TextureListDocument doc;
  EXPECT_EQ(doc.Textures().ColumnCount(), 19);
  EXPECT_EQ(doc.Textures().Headers()[18], "Y4Hi");
  EXPECT_EQ(doc.AnimDetails().Headers()[1], "Texture #");
  EXPECT_EQ(doc.Sprites().Headers()[9], "Bottom");
  EXPECT_EQ(doc.Sequences().Headers()[3], "ObjectID");
  EXPECT_TRUE(MakeCatalogueTable("lsvObjects")->HasCheckBoxes());
  EXPECT_EQ(MakeCatalogueTable("lsvDrawList")->Headers()[1], "NumSide");
}

TEST(TextureListDocument, EditScopeMarksChanged) {
  TextureListDocument doc;
  std::vector<bool> told;
  doc.OnChangedFlag([&](bool c) { told.push_back(c); });
  {
    // Scopes nest, and only the end of the outermost one marks the document as changed. The
    // listener therefore hears true once for the whole command.
    TextureListDocument::EditScope outer(doc);
    { TextureListDocument::EditScope inner(doc); }
    EXPECT_FALSE(doc.Changed());  // only when the command ends
  }
  EXPECT_TRUE(doc.Changed());
  doc.SetChanged(false);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace pixwright
