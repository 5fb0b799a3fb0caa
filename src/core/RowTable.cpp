#include "core/RowTable.h"

#include <algorithm>
#include <charconv>

namespace pixwright {

namespace {
const std::string kEmpty;

inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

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
  if (column < 0 || column >= static_cast<int>(cells_.size())) return kEmpty;
  return cells_[static_cast<std::size_t>(column)];
}

std::int64_t RowTable::Row::CellInt(int column, std::int64_t fallback) const {
  const std::string& s = Cell(column);
  std::int64_t v = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || ptr != last || s.empty()) return fallback;
  return v;
}

RowTable::RowTable(std::string name, std::vector<std::string> headers, bool checkBoxes)
    : name_(std::move(name)), headers_(std::move(headers)), checkBoxes_(checkBoxes) {
  if (headers_.empty()) headers_.emplace_back();
}

int RowTable::ColumnOf(std::string_view header) const {
  for (std::size_t i = 0; i < headers_.size(); ++i) {
    if (headers_[i] == header) return static_cast<int>(i);
  }
  return -1;
}

template <class F>
void RowTable::Notify(F&& f) {
  if (bulkDepth_ > 0) return;
  // Copy: an observer may unsubscribe while being told.
  const auto observers = observers_;
  for (RowTableObserver* o : observers) f(*o);
}

RowTable::Row* RowTable::Add(std::string_view key, std::string_view text) {
  return Insert(key, text);
}

RowTable::Row* RowTable::AddUnkeyed(std::string_view text) { return Insert(std::nullopt, text); }

RowTable::Row* RowTable::Insert(std::optional<std::string_view> key, std::string_view text) {
  if (key && byKey_.count(std::string(*key))) return nullptr;
  auto row = std::make_unique<Row>();
  row->cells_.reserve(headers_.size());
  row->cells_.emplace_back(text);
  if (key) {
    row->key_ = std::string(*key);
    row->hasKey_ = true;
  }
  // Inside a bulk scope rows are appended and sorted once when the scope ends.
  const int index = (sorted_ && bulkDepth_ == 0) ? SortedInsertIndex(*row) : Count();
  if (sorted_ && bulkDepth_ > 0) needsSort_ = true;
  Notify([&](RowTableObserver& o) { o.BeforeRowsInserted(*this, index + 1, index + 1); });
  Row* raw = row.get();
  raw->index_ = index;
  rows_.insert(rows_.begin() + index, std::move(row));
  if (index + 1 < Count()) Renumber(static_cast<std::size_t>(index) + 1);
  if (raw->hasKey_) byKey_.emplace(raw->key_, raw);
  Notify([&](RowTableObserver& o) { o.AfterRowsInserted(*this); });
  return raw;
}

RowTable::Row* RowTable::At(int position) {
  if (position < 1 || position > Count()) return nullptr;
  return rows_[static_cast<std::size_t>(position - 1)].get();
}

const RowTable::Row* RowTable::At(int position) const {
  if (position < 1 || position > Count()) return nullptr;
  return rows_[static_cast<std::size_t>(position - 1)].get();
}

RowTable::Row* RowTable::Find(std::string_view key) {
  auto it = byKey_.find(std::string(key));
  return it == byKey_.end() ? nullptr : it->second;
}

const RowTable::Row* RowTable::Find(std::string_view key) const {
  auto it = byKey_.find(std::string(key));
  return it == byKey_.end() ? nullptr : it->second;
}

void RowTable::SetCell(Row& row, int column, std::string_view text) {
  if (column < 0 || column >= ColumnCount()) return;
  const auto c = static_cast<std::size_t>(column);
  if (row.cells_.size() <= c) row.cells_.resize(c + 1);
  if (row.cells_[c] == text) return;
  row.cells_[c].assign(text);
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
  auto owned = std::move(rows_[static_cast<std::size_t>(from - 1)]);
  rows_.erase(rows_.begin() + (from - 1));
  Renumber(static_cast<std::size_t>(from - 1));
  Notify([&](RowTableObserver& o) { o.AfterRowsRemoved(*this); });
  const int index = SortedInsertIndex(row);
  Notify([&](RowTableObserver& o) { o.BeforeRowsInserted(*this, index + 1, index + 1); });
  rows_.insert(rows_.begin() + index, std::move(owned));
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
  if (key && row.hasKey_ && row.key_ == *key) return true;
  if (key && byKey_.count(std::string(*key))) return false;
  if (row.hasKey_) byKey_.erase(row.key_);
  row.hasKey_ = key.has_value();
  row.key_ = key ? std::string(*key) : std::string();
  if (row.hasKey_) byKey_.emplace(row.key_, &row);
  return true;
}

void RowTable::Remove(int position) {
  if (position < 1 || position > Count()) return;
  Notify([&](RowTableObserver& o) { o.BeforeRowsRemoved(*this, position, position); });
  const auto index = static_cast<std::size_t>(position - 1);
  if (rows_[index]->hasKey_) byKey_.erase(rows_[index]->key_);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  Renumber(index);
  Notify([&](RowTableObserver& o) { o.AfterRowsRemoved(*this); });
}

void RowTable::Clear() {
  if (rows_.empty()) return;
  Notify([&](RowTableObserver& o) { o.BeforeReset(*this); });
  rows_.clear();
  byKey_.clear();
  Notify([&](RowTableObserver& o) { o.AfterReset(*this); });
}

bool RowTable::Less(const Row& a, const Row& b) const {
  const int c = CompareNoCase(a.Cell(sortColumn_), b.Cell(sortColumn_));
  return ascending_ ? c < 0 : c > 0;
}

int RowTable::SortedInsertIndex(const Row& row) const {
  // After the rows that compare equal, so equal rows keep the order they were added in.
  auto it = std::upper_bound(rows_.begin(), rows_.end(), row,
                             [this](const Row& r, const std::unique_ptr<Row>& other) {
                               return Less(r, *other);
                             });
  return static_cast<int>(it - rows_.begin());
}

void RowTable::Sort(int column, bool ascending) {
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
                   [this](const std::unique_ptr<Row>& a, const std::unique_ptr<Row>& b) {
                     return Less(*a, *b);
                   });
  Renumber(0);
  needsSort_ = false;
}

void RowTable::Renumber(std::size_t from) {
  for (std::size_t i = from; i < rows_.size(); ++i) rows_[i]->index_ = static_cast<int>(i);
}

void RowTable::AddObserver(RowTableObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void RowTable::RemoveObserver(RowTableObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

RowTable::BulkScope::BulkScope(RowTable& table) : table_(table) {
  if (table_.bulkDepth_ == 0) {
    for (RowTableObserver* o : table_.observers_) o->BeforeReset(table_);
  }
  ++table_.bulkDepth_;
}

RowTable::BulkScope::~BulkScope() {
  if (--table_.bulkDepth_ == 0) {
    if (table_.needsSort_) table_.SortRows();
    const auto observers = table_.observers_;
    for (RowTableObserver* o : observers) o->AfterReset(table_);
  }
}

}  // namespace pixwright
