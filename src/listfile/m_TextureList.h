#pragma once
// Section readers of the object-texture and animated-texture tables, shared by list files and
// levels: each takes a file name and the offset of the section's count.

#include <cstdint>
#include <string>

#include "core/RowTable.h"

namespace pixwright::m_TextureList {

bool ReadObjectTextures(const std::string& fileName, std::int32_t offset, std::int32_t count,
                        std::int32_t size, RowTable* table);
bool ReadAnimatedTextures(const std::string& fileName, std::int32_t offset, std::int32_t count,
                          std::int32_t size, RowTable* groups, RowTable* members);

}  // namespace pixwright::m_TextureList
