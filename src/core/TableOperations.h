#pragma once
// Operations shared by the selection lists and the sortable tables.

#include <cstdint>
#include <string_view>

#include "core/RowTable.h"

namespace pixwright {

// Rebuilds a numbered list: optionally "None" and "All", then keyPrefix+i with text i.
void FillNumberList(RowTable& table, std::int32_t count, std::string_view keyPrefix,
                    bool withNoneAll);

// A header click: column is the header's position counted from 1.
void SortByColumn(RowTable& table, int column, bool ascending);

}  // namespace pixwright
