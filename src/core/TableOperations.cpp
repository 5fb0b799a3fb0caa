/*
 * Refills numbered lists and passes header clicks on to the table's sort.
 */
#include "core/TableOperations.h"

#include <string>

namespace pixwright {

void FillNumberList(RowTable& table, std::int32_t count, std::string_view keyPrefix,
                    bool withNoneAll) {
  // Clearing and refilling reach observers as one reset.
  RowTable::BulkScope bulk(table);
  table.Clear();
  if (withNoneAll) {
    table.Add("None", "None");
    table.Add("All", "All");
  }
  std::string key(keyPrefix);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string number = std::to_string(i);
    // Cuts the key back to its prefix, so "T0" becomes "T" and then "T1".
    key.resize(keyPrefix.size());
    key += number;
    table.Add(key, number);
  }
}

void SortByColumn(RowTable& table, int column, bool ascending) {
  // Headers count from 1, table columns from 0.
  table.Sort(column - 1, ascending);
}

}  // namespace pixwright
