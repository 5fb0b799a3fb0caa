#pragma once
// A list view's window onto one RowTable: the table stays the only store, the model follows it
// through the observer interface and never keeps a copy of its own.

#include <QAbstractTableModel>

#include "core/RowTable.h"

namespace pixwright {

class RowTableModel : public QAbstractTableModel, private RowTableObserver {
  Q_OBJECT

 public:
  explicit RowTableModel(RowTable& table, QObject* parent = nullptr);
  ~RowTableModel() override;

  RowTable& Table() { return table_; }
  const RowTable& Table() const { return table_; }

  // The table row shown at a model index, or nullptr.
  RowTable::Row* RowAt(const QModelIndex& index) const;
  QModelIndex IndexOf(const RowTable::Row& row, int column = 0) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 signals:
  // The user ticked or cleared a row's check box.
  void RowChecked(int position, bool checked);

 private:
  void BeforeRowsInserted(const RowTable&, int firstPos, int lastPos) override;
  void AfterRowsInserted(const RowTable&) override;
  void BeforeRowsRemoved(const RowTable&, int firstPos, int lastPos) override;
  void AfterRowsRemoved(const RowTable&) override;
  void CellsChanged(const RowTable&, int firstPos, int lastPos, int column) override;
  void BeforeReset(const RowTable&) override;
  void AfterReset(const RowTable&) override;

  RowTable& table_;
  int resetDepth_ = 0;
};

}  // namespace pixwright
