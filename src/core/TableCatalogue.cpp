/*
 * Maps table names to their column headers and check box setting, and builds empty tables from
 * them. CatalogueEntry picks the definition by comparing names, and MakeCatalogueTable passes it
 * on to the RowTable constructor. Several names share one header list, so a change to a list
 * reaches all of those tables.
 */
#include "core/TableCatalogue.h"

namespace pixwright {

namespace {
// Order matters: a header's place is its column index, so "No" is 0 and "X1" is 3 here. Moving a
// header shifts the columns of code that uses numbers.
const std::vector<std::string> kTextureHeaders = {
    "No",  "Tile#", "Trans", "X1",   "Y1",   "X2",   "Y2",   "X3",   "Y3",  "X4",
    "Y4",  "X1Hi",  "Y1Hi",  "X2Hi", "Y2Hi", "X3Hi", "Y3Hi", "X4Hi", "Y4Hi"};
const std::vector<std::string> kAnimHeaders = {"No", "Number", "First"};
const std::vector<std::string> kAnimDetailHeaders = {"No", "Texture #"};
const std::vector<std::string> kSpriteHeaders = {"No",     "Tile#", "X",   "Y",     "Width",
                                                 "Height", "Left",  "Top", "Right", "Bottom"};
const std::vector<std::string> kSequenceHeaders = {"No", "Number", "First", "ObjectID"};
const std::vector<std::string> kFrameHeaders = {"Texture #", "X", "Y", "Xwid", "YHi", "IsTriad"};
const std::vector<std::string> kDrawHeaders = {"No", "NumSide", "X1", "Y1",
                                               "X2", "Y2",      "X3", "Y3"};
}  // namespace

// Names must match exactly, case included; a misspelled one does not fail but reaches the last
// return. The result only views name, so the caller's text must outlive it.
TableDefinition CatalogueEntry(std::string_view name) {
  if (name == "lsvTextures") return {name, kTextureHeaders};
  if (name == "lsvAnims" || name == "lsvAnimsDel") return {name, kAnimHeaders};
  if (name == "lsvAnimDetails" || name == "lsvAnimDetailsDel") return {name, kAnimDetailHeaders};
  if (name == "lsvSprites") return {name, kSpriteHeaders};
  if (name == "lsvSequences" || name == "lsvSequenceDetails") return {name, kSequenceHeaders};
  if (name == "lsvObjects" || name == "lsvSpriteIndex") return {name, {""}, true};
  if (name == "lsvAvailTextures") return {name, {""}};
  if (name == "lsvNextAnim") return {name, {"Texture No", "Order"}};
  if (name == "lsvOneAnim" || name == "lsvOneSequence") return {name, kFrameHeaders};
  if (name == "lsvDrawList" || name == "lsvSpriteDrawLisr") return {name, kDrawHeaders};
  if (name == "lsvPolygons" || name == "lsvMesh" || name == "lsvSprite" ||
      name == "lsvNotAssign") {
    return {name, {"Texture #"}};
  }
  return {name, {""}};
}

std::unique_ptr<RowTable> MakeCatalogueTable(std::string_view name) {
  TableDefinition entry = CatalogueEntry(name);
  // The table gets its own copy of the name, since the definition holds just a view.
  return std::make_unique<RowTable>(std::string(name), std::move(entry.headers), entry.checkBoxes);
}

}  // namespace pixwright
