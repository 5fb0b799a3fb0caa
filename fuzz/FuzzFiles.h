#pragma once
// The model reads files by name: fuzz inputs go to files in a private temporary folder.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pixwright::fuzz {

// A folder made once per process and removed at exit.
const std::string& Folder();
// Writes bytes to Folder()/name, replacing it, and returns the path.
std::string PutFile(const std::string& name, std::span<const std::uint8_t> bytes);
bool Exists(const std::string& path);
void Remove(const std::string& path);

// The insertion input: a 2-byte little-endian list length, the list, then the level.
struct ListAndLevel {
  std::span<const std::uint8_t> list;
  std::span<const std::uint8_t> level;
};
ListAndLevel Split(const std::uint8_t* data, std::size_t size);

}  // namespace pixwright::fuzz
