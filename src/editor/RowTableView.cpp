/*
 * Builds a flat list view over a RowTable. The constructor wraps the table in a RowTableModel
 * owned by the view, sets selection and column widths, and wires header clicks when asked to. A
 * click sorts the table itself and the view follows through the model; CurrentRow maps the current
 * index back to a table row.
 */
#include "editor/RowTableView.h"

#include <QHeaderView>
#include <algorithm>

#include "core/TableOperations.h"

namespace pixwright {

RowTableView::RowTableView(RowTable& table, Sorting sorting, QWidget* parent)
    : QTreeView(parent), model_(new RowTableModel(table, this)) {
  setObjectName(QString::fromStdString(table.Name()));
  setModel(model_);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);  // tens of thousands of rows
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);

  QHeaderView* head = header();
  head->setStretchLastSection(false);
  head->setSectionResizeMode(QHeaderView::Interactive);
  head->setDefaultSectionSize(table.ColumnCount() > 3 ? 48 : 80);
  // Wide enough for each caption; measuring the rows would cost a pass over thousands of them.
  for (int c = 0; c < table.ColumnCount(); ++c) {
    const QString caption = QString::fromStdString(table.Headers()[static_cast<std::size_t>(c)]);
    // Adds 18 pixels of room to the caption. In a two-column table a 70-pixel caption gets 88, a
    // 40-pixel one keeps the default 80.
    const int needed = head->fontMetrics().horizontalAdvance(caption) + 18;
    head->resizeSection(c, std::max(head->defaultSectionSize(), needed));
  }
  if (table.ColumnCount() == 1) {
    head->setStretchLastSection(true);
    // Text-only lists show no header.
    if (table.Headers().front().empty()) setHeaderHidden(true);
  }
  if (sorting == Sorting::ByHeaderClick) {
    head->setSectionsClickable(true);
    // Header sections count from 0 but SortByColumn is given columns from 1, so a click on section
    // 0 sorts column 1.
    connect(head, &QHeaderView::sectionClicked, this,
            [this](int section) { SortByColumn(Table(), section + 1, true); });
  } else {
    head->setSectionsClickable(false);
  }
}

RowTable::Row* RowTableView::CurrentRow() const { return model_->RowAt(currentIndex()); }

}  // namespace pixwright
