#pragma once
// Section readers of the sprite-texture and sprite-sequence tables.

#include <cstdint>
#include <string>

#include "core/RowTable.h"

namespace pixwright::m_SpriteList {

bool ReadSpriteTextures(const std::string& fileName, std::int32_t offset, std::int32_t count,
                        std::int32_t size, RowTable* table);
bool ReadSpriteSequences(const std::string& fileName, std::int32_t offset, std::int32_t count,
                         std::int32_t size, RowTable* table, RowTable* details);

}  // namespace pixwright::m_SpriteList
