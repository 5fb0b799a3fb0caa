#pragma once
// Headers of every named table, document and working tables alike.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/RowTable.h"

namespace pixwright {

struct TableDefinition {
  std::string_view name;
  std::vector<std::string> headers;
  bool checkBoxes = false;
};

// The headers of a named table; an unknown name gives a single unnamed column.
TableDefinition CatalogueEntry(std::string_view name);
std::unique_ptr<RowTable> MakeCatalogueTable(std::string_view name);

// The six tables a list file holds, in file order of their readers.
inline constexpr std::string_view kDocumentTableNames[] = {
    "lsvTextures", "lsvAnims", "lsvAnimDetails", "lsvSprites", "lsvSequences",
    "lsvSequenceDetails"};

}  // namespace pixwright
