#pragma once
// The editing views' own tables (selection lists, draw lists, frame tables, the assignment
// lists): never saved, emptied with the document.

#include <memory>
#include <string_view>
#include <vector>

#include "core/RowTable.h"

namespace pixwright {

class WorkingTables {
 public:
  WorkingTables();

  RowTable& Objects() { return Get("lsvObjects"); }
  RowTable& AvailTextures() { return Get("lsvAvailTextures"); }
  RowTable& SpriteIndex() { return Get("lsvSpriteIndex"); }
  RowTable& NextAnim() { return Get("lsvNextAnim"); }
  RowTable& OneAnim() { return Get("lsvOneAnim"); }
  RowTable& OneSequence() { return Get("lsvOneSequence"); }
  RowTable& DrawList() { return Get("lsvDrawList"); }
  RowTable& SpriteDrawList() { return Get("lsvSpriteDrawLisr"); }

  // Any working table by its name; the names are those of the catalogue.
  RowTable& Get(std::string_view name);
  RowTable* Find(std::string_view name);
  std::vector<RowTable*> All();

 private:
  std::vector<std::unique_ptr<RowTable>> tables_;
};

// The working tables' names, in the order ClearAll empties them.
inline constexpr std::string_view kWorkingTableNames[] = {
    "lsvObjects",     "lsvDrawList",       "lsvAvailTextures", "lsvNextAnim", "lsvOneAnim",
    "lsvSpriteIndex", "lsvSpriteDrawLisr", "lsvOneSequence",   "lsvAnimsDel", "lsvAnimDetailsDel",
    "lsvPolygons",    "lsvMesh",           "lsvSprite",        "lsvNotAssign"};

}  // namespace pixwright
