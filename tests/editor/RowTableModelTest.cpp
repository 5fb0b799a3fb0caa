/*
 * Checks that the model over a row table announces the table's changes to Qt views in the right
 * form: insertions, removals, cell changes and resets. The table is changed directly while signal
 * spies count what the model sends out. The second test goes through the check box of column 0 in
 * both directions, and requires that a table without check boxes offers none.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/RowTable.h"
#include "core/TableCatalogue.h"
#include "core/TableOperations.h"
#include "editor/RowTableModel.h"
#include "support/ui/QtTestApp.h"

namespace pixwright::test {
namespace {

class RowTableModelTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApplication(); }

  static QString Text(const RowTableModel& m, int row, int column) {
    return m.index(row, column).data().toString();
  }
};

TEST_F(RowTableModelTest, FollowsEveryKindOfTableChange) {
  auto table = MakeCatalogueTable("lsvSprites");
  // Declared after the table it is built on, so it is destroyed first.
  RowTableModel model(*table);
  // Qt's own checker fails the test on any inconsistent notification.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

  // The text is the key without its first letter, so the rows read "0", "1" and "2".
  for (const char* key : {"S0", "S1", "S2"}) table->Add(key, std::string(key + 1));
  EXPECT_EQ(inserted.count(), 3);
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.columnCount(), 10);
  EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), "Height");

  table->SetCell(*table->Find("S1"), "Tile#", "12");
  ASSERT_EQ(changed.count(), 1);
  // S1 was added second, so it is row 1 when counted from 0.
  EXPECT_EQ(changed[0][0].toModelIndex(), model.index(1, 1));
  EXPECT_EQ(Text(model, 1, 1), "12");
  EXPECT_EQ(Text(model, 1, 2), "");  // never written

  // The table counts rows from 1: this removes S0, and the row with "1" moves up to model row 0.
  table->Remove(1);
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(Text(model, 0, 0), "1");

  // Columns also count from 1 here, so 2 is column 1 of the model. Before the sort "12" stands
  // above the empty cell; afterwards the empty one is first.
  SortByColumn(*table, 2, true);  // "Tile#"
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(Text(model, 0, 1), "");
  EXPECT_EQ(Text(model, 1, 1), "12");

  {
    // The scope has to end before the counts are read, hence the inner block.
    RowTable::BulkScope bulk(*table);
    table->Clear();
    for (int i = 0; i < 100; ++i) table->Add("K" + std::to_string(i), std::to_string(i));
  }
  // A bulk fill is one reset, not a hundred insertions.
  EXPECT_EQ(reset.count(), 2);
  // Still the three from the start of the test; the second reset counted above comes after the one
  // from the sort.
  EXPECT_EQ(inserted.count(), 3);
  EXPECT_EQ(model.rowCount(), 100);
}

TEST_F(RowTableModelTest, CheckBoxesAreColumnZerosCheckStateOnlyWhereTheTableHasThem) {
  auto checked = MakeCatalogueTable("lsvObjects");
  auto plain = MakeCatalogueTable("lsvAvailTextures");
  checked->Add("T0", "0");
  plain->Add("A0", "0");
  RowTableModel withBoxes(*checked);
  RowTableModel without(*plain);
  QSignalSpy ticked(&withBoxes, &RowTableModel::RowChecked);

  const QModelIndex cell = withBoxes.index(0, 0);
  EXPECT_TRUE(withBoxes.flags(cell) & Qt::ItemIsUserCheckable);
  EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_TRUE(withBoxes.setData(cell, Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(checked->Find("T0")->Checked());
  ASSERT_EQ(ticked.count(), 1);
  EXPECT_EQ(ticked[0][0].toInt(), 1);

  // The other direction: a change made in the table shows through the same index, without setData.
  checked->SetChecked(*checked->Find("T0"), false);
  EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

  const QModelIndex other = without.index(0, 0);
  EXPECT_FALSE(without.flags(other) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(other.data(Qt::CheckStateRole).isValid());
  // A refused tick must return false and also leave the table's row unchecked.
  EXPECT_FALSE(without.setData(other, Qt::Checked, Qt::CheckStateRole));
  EXPECT_FALSE(plain->Find("A0")->Checked());
}

}  // namespace
}  // namespace pixwright::test
