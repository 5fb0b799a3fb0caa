#pragma once
// Lays out a whole list file in memory from the header fields and the document tables, so
// that it can be written in one go and a cell that does not fit stops the save before any
// byte reaches the disk.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/RowTable.h"

namespace pixwright {

struct ListHeaderFields {
  std::int32_t version = 0;
  std::int16_t typeLevel = 0;
  std::string bitMapName;
  std::string levelFileName;
};

class ListWriter {
 public:
  ListWriter(const ListHeaderFields& header, const RowTable& textures, const RowTable& anims,
             const RowTable& animDetails, const RowTable& sprites, const RowTable& sequences);

  // The file image; nullopt when a cell does not convert to its field or a group's member
  // rows are missing, and Error() names the table, the row and the column.
  std::optional<std::vector<std::uint8_t>> Build();
  const std::string& Error() const { return error_; }

 private:
  // Each starts at p and returns the position after what it wrote, or nullopt on a bad cell.
  std::optional<std::int64_t> WriteHeader();
  std::optional<std::int64_t> WriteObjectTextures(std::int64_t p);
  std::optional<std::int64_t> WriteAnimatedTextures(std::int64_t p);
  std::optional<std::int64_t> WriteSpriteTextures(std::int64_t p);
  std::optional<std::int64_t> WriteSpriteSequences(std::int64_t p);

  // A column found once per table, not once per cell.
  struct Column {
    std::string_view header;
    int index = -1;
  };
  static Column Find(const RowTable& table, std::string_view header) {
    return {header, table.ColumnOf(header)};
  }
  std::optional<std::int64_t> Cell(const RowTable& table, const RowTable::Row& row,
                                   const Column& column, std::int64_t low, std::int64_t high);
  bool Fail(std::string text);
  std::uint8_t* At(std::int64_t p, std::int64_t bytes);

  const ListHeaderFields& header_;
  const RowTable& textures_;
  const RowTable& anims_;
  const RowTable& animDetails_;
  const RowTable& sprites_;
  const RowTable& sequences_;
  std::vector<std::uint8_t> image_;
  std::string error_;
};

}  // namespace pixwright
