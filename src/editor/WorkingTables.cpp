#include "editor/WorkingTables.h"

#include <cstdlib>

#include "core/TableCatalogue.h"

namespace pixwright {

WorkingTables::WorkingTables() {
  for (std::string_view name : kWorkingTableNames) tables_.push_back(MakeCatalogueTable(name));
}

RowTable* WorkingTables::Find(std::string_view name) {
  for (auto& t : tables_) {
    if (t->Name() == name) return t.get();
  }
  return nullptr;
}

RowTable& WorkingTables::Get(std::string_view name) {
  RowTable* t = Find(name);
  // Names come from the code, never from a file: a wrong one is a programming error.
  if (t == nullptr) std::abort();
  return *t;
}

std::vector<RowTable*> WorkingTables::All() {
  std::vector<RowTable*> all;
  all.reserve(tables_.size());
  for (auto& t : tables_) all.push_back(t.get());
  return all;
}

}  // namespace pixwright
