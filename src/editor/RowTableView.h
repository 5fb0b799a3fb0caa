#pragma once
// A report-style list view over one RowTable, named after the table. A header click sorts the
// table itself (so the sorted order is also the order the file is written in), never a proxy.

#include <QTreeView>

#include "core/RowTable.h"
#include "editor/RowTableModel.h"

namespace pixwright {

class RowTableView : public QTreeView {
  Q_OBJECT

 public:
  enum class Sorting { None, ByHeaderClick };

  RowTableView(RowTable& table, Sorting sorting, QWidget* parent = nullptr);

  RowTableModel& Model() { return *model_; }
  RowTable& Table() { return model_->Table(); }
  // The table row of the current index, or nullptr.
  RowTable::Row* CurrentRow() const;

 private:
  RowTableModel* model_;
};

}  // namespace pixwright
