#pragma once
// Little-endian fields of a section block, and numbers as cell texts without a heap string.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/BinaryFile.h"

namespace pixwright::listbytes {

inline std::int16_t Int16At(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

inline std::int32_t Int32At(const std::uint8_t* p) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
      (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

inline void PutInt16(std::uint8_t* p, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  p[0] = static_cast<std::uint8_t>(u & 0xFF);
  p[1] = static_cast<std::uint8_t>(u >> 8);
}

inline void PutInt32(std::uint8_t* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
}

// How many whole records of recordSize bytes, of the claimed number, lie in the file from
// first on. Never more than the file can hold, so a forged count cannot size an allocation.
inline std::int64_t RecordsInFile(const BinaryFile& file, std::int64_t first, std::int64_t claimed,
                                  std::int64_t recordSize) {
  if (claimed <= 0 || first < 0 || first >= file.Length()) return 0;
  return std::min(claimed, (file.Length() - first) / recordSize);
}

class DecimalText {
 public:
  explicit DecimalText(std::int64_t value) {
    const auto result = std::to_chars(buffer_.data(), buffer_.data() + buffer_.size(), value);
    length_ = static_cast<std::size_t>(result.ptr - buffer_.data());
  }
  std::string_view View() const { return {buffer_.data(), length_}; }

 private:
  std::array<char, 24> buffer_{};
  std::size_t length_ = 0;
};

}  // namespace pixwright::listbytes
