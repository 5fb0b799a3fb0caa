#pragma once
// Fills a texture list document from a level's four tables through the list file's section
// readers, and rebuilds the selection lists that go with them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/RowTable.h"
#include "core/TextureListDocument.h"
#include "level/C_LevelInfo.h"

namespace pixwright {

struct ImportResult {
  std::unique_ptr<C_LevelInfo> walker;  // kept by the main window until the next import
  bool success = false;                 // the document's from-level flag afterwards
  std::int32_t textureCount = 0;        // what txtTextureQty shows
  std::optional<int> animRows;          // what lblAnimTotal shows, once the anims were read
  bool animsRead = false;               // lsvOneAnim is to be cleared
  bool sequencesRead = false;           // lsvOneSequence is to be cleared
  std::string error;                    // why it stopped, naming the file and the table
};

// An empty level name reads nothing and reports no success. Sets document.fromLevel.
ImportResult ImportFromLevel(const std::string& levelFileName, TextureListDocument& document,
                             RowTable& lsvObjects, RowTable& lsvAvailTextures,
                             RowTable& lsvSpriteIndex);

}  // namespace pixwright
