/*
 * Keeps rows in pooled memory, with rows_ holding pointers in display order and index_ holding the
 * keyed ones by hash. Insert, Remove and Replace change rows_, renumber the rows behind the change
 * and tell observers before and after. While sorting is on, new rows and rows with a changed sort
 * cell go to their place by binary search. A BulkScope silences these single reports, puts off
 * that placing and ends with one sort, if needed, and one reset.
 */
#include "core/RowTable.h"

#include <algorithm>
#include <charconv>

namespace pixwright {

namespace {
const std::string kEmpty;
// Rows and cells sit in heap arrays owned by the chunk, so Row pointers stay valid when chunks_
// itself grows.
constexpr std::size_t kChunkRows = 256;

inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

// Bytes compare as unsigned after lowering A to Z, and a text sorts after its own prefix. Digits
// are plain characters here, so "10" comes before "2".
int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(Lower(a[i]));
    const auto cb = static_cast<unsigned char>(Lower(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

const std::string& RowTable::Row::Cell(int column) const {
  if (column < 0 || column >= columnCount_) return kEmpty;
  return cells_[column];
}

std::int64_t RowTable::Row::CellInt(int column, std::int64_t fallback) const {
  const std::string& s = Cell(column);
  std::int64_t v = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(first, last, v);
  // The whole cell must be a number in range: "12a", " 12", "+12" and an empty cell all give the
  // fallback.
  if (ec != std::errc() || ptr != last || s.empty()) return fallback;
  return v;
}

RowTable::RowTable(std::string name, std::vector<std::string> headers, bool checkBoxes)
    : name_(std::move(name)), headers_(std::move(headers)), checkBoxes_(checkBoxes) {
  // At least one column must exist, because Text() and Insert use cells_[0] without a check.
  if (headers_.empty()) headers_.emplace_back();
}

RowTable::~RowTable() = default;

int RowTable::ColumnOf(std::string_view header) const {
  for (std::size_t i = 0; i < headers_.size(); ++i) {
    if (headers_[i] == header) return static_cast<int>(i);
  }
  return -1;
}

template <class F>
void RowTable::Notify(F&& f) {
  // Changes inside a bulk scope go unreported one by one; the scope's closing reset covers them.
  if (bulkDepth_ > 0) return;
  // Copy: an observer may unsubscribe while being told.
  const auto observers = observers_;
  for (RowTableObserver* o : observers) f(*o);
}

// ------------------------------------------------------------------ row pool

RowTable::Row* RowTable::AllocateRow() {
  // A reused row keeps the cell block it was given at first, which ReleaseRow has already emptied.
  if (!freeRows_.empty()) {
    Row* row = freeRows_.back();
    freeRows_.pop_back();
    return row;
  }
  const std::size_t columns = headers_.size();
  if (chunks_.empty() || lastChunkUsed_ == kChunkRows) {
    Chunk chunk{std::make_unique<Row[]>(kChunkRows),
                std::make_unique<std::string[]>(kChunkRows * columns)};
    chunks_.push_back(std::move(chunk));
    lastChunkUsed_ = 0;
  }
  Chunk& chunk = chunks_.back();
  Row* row = &chunk.rows[lastChunkUsed_];
  // Each row owns a run of columns strings in the chunk: with 3 columns, row 2 of the chunk starts
  // at cell 6.
  row->cells_ = &chunk.cells[lastChunkUsed_ * columns];
  row->columnCount_ = static_cast<int>(columns);
  ++lastChunkUsed_;
  return row;
}

// Wipes what a later Insert does not overwrite, so a reused row starts with empty cells, no key
// and no check mark. The Row pointer stays valid memory but may soon stand for a different row.
void RowTable::ReleaseRow(Row* row) {
  for (int c = 0; c < row->columnCount_; ++c) row->cells_[c].clear();
  row->key_.clear();
  row->hasKey_ = false;
  row->checked_ = false;
  freeRows_.push_back(row);
}

// ----------------------------------------------------------------- key index

std::size_t RowTable::HashKey(std::string_view key) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // The slot is taken from the low bits alone, so the high bits are folded into them.
  return static_cast<std::size_t>(h ^ (h >> 29));
}

RowTable::Row* RowTable::IndexFind(std::string_view key) const {
  if (index_.empty()) return nullptr;
  const std::size_t hash = HashKey(key);
  const std::size_t mask = index_.size() - 1;
  // Probing ends at the first empty slot. One is sure to exist, since IndexInsert keeps the index
  // at most half full.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Row* r = index_[i];
    if (r == nullptr) return nullptr;
    if (r->keyHash_ == hash && r->key_ == key) return r;
  }
}

void RowTable::IndexGrow() {
  std::vector<Row*> old = std::move(index_);
  // Doubling from 16 keeps the size a power of two, which the masks depend on. Every row must be
  // placed again because its home slot depends on the size; the stored hash saves reading the key.
  index_.assign(std::max<std::size_t>(16, old.size() * 2), nullptr);
  const std::size_t mask = index_.size() - 1;
  for (Row* r : old) {
    if (r == nullptr) continue;
    std::size_t i = r->keyHash_ & mask;
    while (index_[i] != nullptr) i = (i + 1) & mask;
    index_[i] = r;
  }
}

void RowTable::IndexInsert(Row* row) {
  // Grows before the index would pass half full: with 16 slots, the ninth key makes 18 > 16 and
  // the size becomes 32.
  if ((indexUsed_ + 1) * 2 > index_.size()) IndexGrow();
  const std::size_t mask = index_.size() - 1;
  std::size_t i = row->keyHash_ & mask;
  while (index_[i] != nullptr) i = (i + 1) & mask;
  index_[i] = row;
  ++indexUsed_;
}

// Finds the slot by row address, starting from the stored hash, so it must run before keyHash_ is
// changed.
void RowTable::IndexErase(const Row* row) {
  if (index_.empty()) return;
  const std::size_t mask = index_.size() - 1;
  std::size_t i = row->keyHash_ & mask;
  while (index_[i] != row) {
    if (index_[i] == nullptr) return;
    i = (i + 1) & mask;
  }
  // Backward-shift deletion keeps every probe chain unbroken without tombstones.
  index_[i] = nullptr;
  --indexUsed_;
  for (std::size_t j = (i + 1) & mask; index_[j] != nullptr; j = (j + 1) & mask) {
    const std::size_t home = index_[j]->keyHash_ & mask;
    // An entry may stay only if its home lies after the hole i and up to j, counted around the
    // end. With i = 3 and j = 5, home 4 stays but home 3 moves into the hole, or a lookup would
    // stop there. With i = 15 and j = 1 of 16 slots, home 0 stays and home 15 moves.
    const bool stays = (i <= j) ? (i < home && home <= j) : (i < home || home <= j);
    if (stays) continue;
    index_[i] = index_[j];
    index_[j] = nullptr;
    i = j;
  }
}

// ---------------------------------------------------------------------- rows

RowTable::Row* RowTable::Add(std::string_view key, std::string_view text) {
  return Insert(key, text);
}

RowTable::Row* RowTable::AddUnkeyed(std::string_view text) { return Insert(std::nullopt, text); }

RowTable::Row* RowTable::Insert(std::optional<std::string_view> key, std::string_view text) {
  // Checked before a row is taken from the pool, so a duplicate key changes nothing and tells no
  // one.
  if (key && IndexFind(*key) != nullptr) return nullptr;
  Row* row = AllocateRow();
  row->cells_[0].assign(text);
  if (key) {
    row->key_.assign(*key);
    row->keyHash_ = HashKey(*key);
    row->hasKey_ = true;
  }
  // Inside a bulk scope rows are appended and sorted once when the scope ends.
  const int index = (sorted_ && bulkDepth_ == 0) ? SortedInsertIndex(*row) : Count();
  if (sorted_ && bulkDepth_ > 0) needsSort_ = true;
  Notify([&](RowTableObserver& o) { o.BeforeRowsInserted(*this, index + 1, index + 1); });
  row->index_ = index;
  rows_.insert(rows_.begin() + index, row);
  // Only rows pushed back by the insertion need new positions; a plain append skips this.
  if (index + 1 < Count()) Renumber(static_cast<std::size_t>(index) + 1);
  if (row->hasKey_) IndexInsert(row);
  Notify([&](RowTableObserver& o) { o.AfterRowsInserted(*this); });
  return row;
}

RowTable::Row* RowTable::At(int position) {
  if (position < 1 || position > Count()) return nullptr;
  return rows_[static_cast<std::size_t>(position - 1)];
}

const RowTable::Row* RowTable::At(int position) const {
  if (position < 1 || position > Count()) return nullptr;
  return rows_[static_cast<std::size_t>(position - 1)];
}

RowTable::Row* RowTable::Find(std::string_view key) { return IndexFind(key); }

const RowTable::Row* RowTable::Find(std::string_view key) const { return IndexFind(key); }

// Writing the same text reports nothing. A changed sort cell outside a bulk scope is reported as a
// removal and an insertion instead of CellsChanged, and the row's position may differ afterwards.
void RowTable::SetCell(Row& row, int column, std::string_view text) {
  if (column < 0 || column >= row.columnCount_) return;
  std::string& cell = row.cells_[column];
  if (cell == text) return;
  cell.assign(text);
  if (sorted_ && column == sortColumn_) {
    if (bulkDepth_ > 0) {
      needsSort_ = true;
      return;
    }
    Replace(row);
    return;
  }
  const int pos = row.Position();
  Notify([&](RowTableObserver& o) { o.CellsChanged(*this, pos, pos, column); });
}

void RowTable::Replace(Row& row) {
  // The sort stays on: a row whose sort cell changed moves to its sorted place.
  const int from = row.Position();
  Notify([&](RowTableObserver& o) { o.BeforeRowsRemoved(*this, from, from); });
  // The row must leave the list before the search, since its new text may break the order that
  // binary search needs. The Row object and its key entry stay as they are, so pointers to it
  // remain valid.
  rows_.erase(rows_.begin() + (from - 1));
  Renumber(static_cast<std::size_t>(from - 1));
  Notify([&](RowTableObserver& o) { o.AfterRowsRemoved(*this); });
  const int index = SortedInsertIndex(row);
  Notify([&](RowTableObserver& o) { o.BeforeRowsInserted(*this, index + 1, index + 1); });
  rows_.insert(rows_.begin() + index, &row);
  Renumber(static_cast<std::size_t>(index));
  Notify([&](RowTableObserver& o) { o.AfterRowsInserted(*this); });
}

void RowTable::SetCell(Row& row, std::string_view header, std::string_view text) {
  SetCell(row, ColumnOf(header), text);
}

void RowTable::SetChecked(Row& row, bool checked) {
  if (row.checked_ == checked) return;
  row.checked_ = checked;
  const int pos = row.Position();
  Notify([&](RowTableObserver& o) { o.CellsChanged(*this, pos, pos, 0); });
}

bool RowTable::SetKey(Row& row, std::optional<std::string_view> key) {
  // Setting a row's own key again succeeds here; the duplicate test below would find the row
  // itself and refuse.
  if (key && row.hasKey_ && row.key_ == *key) return true;
  if (key && IndexFind(*key) != nullptr) return false;
  // The old entry goes first, while keyHash_ still leads to its slot.
  if (row.hasKey_) IndexErase(&row);
  row.hasKey_ = key.has_value();
  row.key_ = key ? std::string(*key) : std::string();
  row.keyHash_ = key ? HashKey(*key) : 0;
  if (row.hasKey_) IndexInsert(&row);
  return true;
}

void RowTable::Remove(int position) {
  if (position < 1 || position > Count()) return;
  Notify([&](RowTableObserver& o) { o.BeforeRowsRemoved(*this, position, position); });
  const auto index = static_cast<std::size_t>(position - 1);
  Row* row = rows_[index];
  // Must come before ReleaseRow, which clears hasKey_ and would leave the index pointing at a
  // pooled row.
  if (row->hasKey_) IndexErase(row);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  ReleaseRow(row);
  Renumber(index);
  Notify([&](RowTableObserver& o) { o.AfterRowsRemoved(*this); });
}

// Frees the chunks, so every Row pointer into the table becomes invalid, unlike after Remove. Sort
// column and direction stay set for the rows added next.
void RowTable::Clear() {
  if (rows_.empty()) return;
  Notify([&](RowTableObserver& o) { o.BeforeReset(*this); });
  rows_.clear();
  chunks_.clear();
  lastChunkUsed_ = 0;
  freeRows_.clear();
  index_.clear();
  indexUsed_ = 0;
  Notify([&](RowTableObserver& o) { o.AfterReset(*this); });
}

bool RowTable::Less(const Row& a, const Row& b) const {
  const int c = CompareNoCase(a.Cell(sortColumn_), b.Cell(sortColumn_));
  // Equal texts give false in both directions, so a descending stable sort also keeps equal rows
  // in their existing order.
  return ascending_ ? c < 0 : c > 0;
}

int RowTable::SortedInsertIndex(const Row& row) const {
  // After the rows that compare equal, so equal rows keep the order they were added in.
  auto it = std::upper_bound(rows_.begin(), rows_.end(), &row,
                             [this](const Row* r, const Row* other) { return Less(*r, *other); });
  return static_cast<int>(it - rows_.begin());
}

void RowTable::Sort(int column, bool ascending) {
  // A column outside the table falls back to the row text instead of failing.
  if (column < 0 || column >= ColumnCount()) column = 0;
  Notify([&](RowTableObserver& o) { o.BeforeReset(*this); });
  sorted_ = true;
  sortColumn_ = column;
  ascending_ = ascending;
  SortRows();
  Notify([&](RowTableObserver& o) { o.AfterReset(*this); });
}

void RowTable::SortRows() {
  std::stable_sort(rows_.begin(), rows_.end(),
                   [this](const Row* a, const Row* b) { return Less(*a, *b); });
  // Positions are stored in the rows, so each one is rewritten after a sort.
  Renumber(0);
  needsSort_ = false;
}

void RowTable::Renumber(std::size_t from) {
  for (std::size_t i = from; i < rows_.size(); ++i) rows_[i]->index_ = static_cast<int>(i);
}

void RowTable::AddObserver(RowTableObserver* observer) {
  // Adding the same observer twice has no effect, so it is told once per change.
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void RowTable::RemoveObserver(RowTableObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

RowTable::BulkScope::BulkScope(RowTable& table) : table_(table) {
  // Only the outermost scope reports; nested ones just raise the depth.
  if (table_.bulkDepth_ == 0) {
    for (RowTableObserver* o : table_.observers_) o->BeforeReset(table_);
  }
  ++table_.bulkDepth_;
}

RowTable::BulkScope::~BulkScope() {
  if (--table_.bulkDepth_ == 0) {
    // Sorting comes before AfterReset, so observers see the final order and positions.
    if (table_.needsSort_) table_.SortRows();
    const auto observers = table_.observers_;
    for (RowTableObserver* o : observers) o->AfterReset(table_);
  }
}

}  // namespace pixwright
