#pragma once
// The one store of every list: fixed headers, rows of texts with unique keys and check marks,
// 1-based positions in the current order, and a case-insensitive sort that stays on.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pixwright {

class RowTable;

class RowTableObserver {
 public:
  virtual ~RowTableObserver() = default;
  // Positions are 1-based in the order after the change (inserted) or before it (removed).
  virtual void BeforeRowsInserted(const RowTable&, int /*firstPos*/, int /*lastPos*/) {}
  virtual void AfterRowsInserted(const RowTable&) {}
  virtual void BeforeRowsRemoved(const RowTable&, int /*firstPos*/, int /*lastPos*/) {}
  virtual void AfterRowsRemoved(const RowTable&) {}
  // Column 0 is the row text; a check mark change reports column 0 as well.
  virtual void CellsChanged(const RowTable&, int /*firstPos*/, int /*lastPos*/, int /*column*/) {}
  // Anything at all may have changed: sorting, emptying, a bulk scope.
  virtual void BeforeReset(const RowTable&) {}
  virtual void AfterReset(const RowTable&) {}
};

class RowTable {
 public:
  class Row {
   public:
    const std::string& Text() const { return cells_[0]; }
    // Column 0 is the text; a column never written reads as the empty text.
    const std::string& Cell(int column) const;
    const std::string& Key() const { return key_; }
    bool HasKey() const { return hasKey_; }
    bool Checked() const { return checked_; }
    int Position() const { return index_ + 1; }
    std::int64_t CellInt(int column, std::int64_t fallback = 0) const;

   private:
    friend class RowTable;
    std::string* cells_ = nullptr;  // ColumnCount() strings in the table's pool
    int columnCount_ = 0;
    std::string key_;
    std::size_t keyHash_ = 0;
    bool hasKey_ = false;
    bool checked_ = false;
    int index_ = 0;
  };

  RowTable(std::string name, std::vector<std::string> headers, bool checkBoxes = false);
  RowTable(const RowTable&) = delete;
  RowTable& operator=(const RowTable&) = delete;
  ~RowTable();

  const std::string& Name() const { return name_; }
  const std::vector<std::string>& Headers() const { return headers_; }
  int ColumnCount() const { return static_cast<int>(headers_.size()); }
  // Column index of a header text, or -1.
  int ColumnOf(std::string_view header) const;
  bool HasCheckBoxes() const { return checkBoxes_; }

  int Count() const { return static_cast<int>(rows_.size()); }
  bool Empty() const { return rows_.empty(); }

  // Appends (or, while sorted, inserts at the sorted place; a row whose sort cell is written
  // later moves to its new place). Returns nullptr, adding nothing,
  // when the key is already in the table.
  Row* Add(std::string_view key, std::string_view text);
  Row* AddUnkeyed(std::string_view text);

  Row* At(int position);  // 1-based; nullptr outside 1..Count()
  const Row* At(int position) const;
  Row* Find(std::string_view key);
  const Row* Find(std::string_view key) const;

  void SetCell(Row& row, int column, std::string_view text);
  void SetCell(Row& row, std::string_view header, std::string_view text);
  void SetChecked(Row& row, bool checked);
  // False when another row already has the key.
  bool SetKey(Row& row, std::optional<std::string_view> key);

  void Remove(int position);
  void Remove(Row& row) { Remove(row.Position()); }
  void Clear();

  // Case-insensitive text sort on column (0 = row text); stays on for later additions.
  void Sort(int column, bool ascending);
  bool Sorted() const { return sorted_; }
  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return ascending_; }

  void AddObserver(RowTableObserver* observer);
  void RemoveObserver(RowTableObserver* observer);

  // Many changes reported as one reset when the outermost scope ends.
  class BulkScope {
   public:
    explicit BulkScope(RowTable& table);
    ~BulkScope();
    BulkScope(const BulkScope&) = delete;
    BulkScope& operator=(const BulkScope&) = delete;

   private:
    RowTable& table_;
  };

  // Iteration in the current order.
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }

 private:
  Row* Insert(std::optional<std::string_view> key, std::string_view text);
  Row* AllocateRow();
  void ReleaseRow(Row* row);
  // Open-addressing key index over the rows themselves: no node or key copy per row.
  static std::size_t HashKey(std::string_view key);
  Row* IndexFind(std::string_view key) const;
  void IndexInsert(Row* row);
  void IndexErase(const Row* row);
  void IndexGrow();
  void Replace(Row& row);
  void SortRows();
  bool Less(const Row& a, const Row& b) const;
  int SortedInsertIndex(const Row& row) const;
  void Renumber(std::size_t from);
  template <class F>
  void Notify(F&& f);

  std::string name_;
  std::vector<std::string> headers_;
  bool checkBoxes_;
  std::vector<Row*> rows_;  // the current order
  // Rows and their cells are pooled in chunks; removed rows are reused.
  struct Chunk {
    std::unique_ptr<Row[]> rows;
    std::unique_ptr<std::string[]> cells;
  };
  std::vector<Chunk> chunks_;
  std::size_t lastChunkUsed_ = 0;
  std::vector<Row*> freeRows_;
  std::vector<Row*> index_;  // nullptr = empty slot; size is 0 or a power of two
  std::size_t indexUsed_ = 0;
  bool sorted_ = false;
  int sortColumn_ = 0;
  bool ascending_ = true;
  int bulkDepth_ = 0;
  bool needsSort_ = false;
  std::vector<RowTableObserver*> observers_;
};

// Case-insensitive (ASCII) comparison used by the table sort: <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace pixwright
