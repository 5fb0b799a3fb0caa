// A level as the New List command reads it: the walk, then the import of its four tables.

#include <cstdlib>

#include "FuzzFiles.h"
#include "core/TableCatalogue.h"
#include "core/TextureListDocument.h"
#include "level/C_LevelInfo.h"
#include "level/ImportFromLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixwright;
  const std::string path = fuzz::PutFile("input.sk2", {data, size});
  C_LevelInfo level;
  level.Init(path);
  // A complete walk never ends beyond the file.
  if (level.WalkComplete() && level.OffsetItems() > static_cast<std::int64_t>(size)) std::abort();

  TextureListDocument document;
  const auto objects = MakeCatalogueTable("lsvObjects");
  const auto avail = MakeCatalogueTable("lsvAvailTextures");
  const auto spriteIndex = MakeCatalogueTable("lsvSpriteIndex");
  const ImportResult r = ImportFromLevel(path, document, *objects, *avail, *spriteIndex);
  if (r.success != document.fromLevel) std::abort();
  // The selection lists never hold more rows than the file has records.
  if (static_cast<std::size_t>(avail->Count()) > size / 20) std::abort();
  return 0;
}
