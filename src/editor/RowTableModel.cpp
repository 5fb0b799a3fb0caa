/*
 * Presents a RowTable to Qt's views as a flat model with optional check boxes. Reads go through
 * RowAt to the table, and check box changes come back through setData. The model observes the
 * table, turning its before and after notices into Qt's begin and end calls, which must stay
 * paired. Table positions start at 1 and Qt rows at 0, so each crossing shifts by one.
 */
#include "editor/RowTableModel.h"

namespace pixwright {

RowTableModel::RowTableModel(RowTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
  table_.AddObserver(this);
}

// The table must outlive the model, which uses its reference here to deregister so that no notice
// reaches a dead object.
RowTableModel::~RowTableModel() { table_.RemoveObserver(this); }

RowTable::Row* RowTableModel::RowAt(const QModelIndex& index) const {
  // An index from another model, such as a sorting proxy, has its own row numbers and could name
  // the wrong row.
  if (!index.isValid() || index.model() != this) return nullptr;
  return table_.At(index.row() + 1);
}

QModelIndex RowTableModel::IndexOf(const RowTable::Row& row, int column) const {
  return index(row.Position() - 1, column);
}

int RowTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : table_.Count();
}

int RowTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : table_.ColumnCount();
}

QVariant RowTableModel::data(const QModelIndex& index, int role) const {
  const RowTable::Row* row = RowAt(index);
  if (row == nullptr) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(row->Cell(index.column()));
  if (role == Qt::CheckStateRole && index.column() == 0 && table_.HasCheckBoxes()) {
    return row->Checked() ? Qt::Checked : Qt::Unchecked;
  }
  return {};
}

bool RowTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  RowTable::Row* row = RowAt(index);
  if (row == nullptr || role != Qt::CheckStateRole || index.column() != 0 ||
      !table_.HasCheckBoxes()) {
    return false;
  }
  const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
  const int position = row->Position();
  table_.SetChecked(*row, checked);
  // Sent after SetChecked has returned, so a listener that reads the table finds the change made.
  emit RowChecked(position, checked);
  return true;
}

Qt::ItemFlags RowTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (index.column() == 0 && table_.HasCheckBoxes()) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= table_.ColumnCount()) return {};
  return QString::fromStdString(table_.Headers()[static_cast<std::size_t>(section)]);
}

void RowTableModel::BeforeRowsInserted(const RowTable&, int firstPos, int lastPos) {
  // Positions 3 to 4 become rows 2 to 3. During a reset the notice is dropped, as views read
  // everything again afterwards.
  if (resetDepth_ == 0) beginInsertRows(QModelIndex(), firstPos - 1, lastPos - 1);
}

void RowTableModel::AfterRowsInserted(const RowTable&) {
  if (resetDepth_ == 0) endInsertRows();
}

void RowTableModel::BeforeRowsRemoved(const RowTable&, int firstPos, int lastPos) {
  if (resetDepth_ == 0) beginRemoveRows(QModelIndex(), firstPos - 1, lastPos - 1);
}

void RowTableModel::AfterRowsRemoved(const RowTable&) {
  if (resetDepth_ == 0) endRemoveRows();
}

void RowTableModel::CellsChanged(const RowTable&, int firstPos, int lastPos, int column) {
  if (resetDepth_ != 0) return;
  emit dataChanged(index(firstPos - 1, column), index(lastPos - 1, column));
}

void RowTableModel::BeforeReset(const RowTable&) {
  // A reset may arrive inside another (a clear inside a bulk scope); Qt wants them unnested.
  if (resetDepth_++ == 0) beginResetModel();
}

void RowTableModel::AfterReset(const RowTable&) {
  // A clear inside a bulk scope takes the depth through 1, 2, 1, 0, and endResetModel runs just at
  // the final 0.
  if (resetDepth_ > 0 && --resetDepth_ == 0) endResetModel();
}

}  // namespace pixwright
