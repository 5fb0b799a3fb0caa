/*
 * Reads the object-texture and animated-texture sections into table rows of decimal text. Object
 * textures are fixed records, so a row is found by multiplying its index; animated textures are a
 * run of 16-bit words in which each group states its own length, so one cursor has to walk them in
 * order. ReadObjectTextures adds to the rows already in its table, whereas ReadAnimatedTextures
 * clears its two tables and fills one with groups and the other with their members. In both, the
 * stored count decides how much is read, not the caller's.
 */
#include "listfile/m_TextureList.h"

#include <algorithm>
#include <array>

#include "core/BinaryFile.h"
#include "core/DigitStrings.h"
#include "listfile/ListBytes.h"

namespace pixwright::m_TextureList {

using listbytes::DecimalText;
using listbytes::Int16At;

namespace {
// Two 16-bit words, then four corners of four bytes: 4 + 16 = 20.
constexpr std::int64_t kObjectTextureBytes = 20;
}  // namespace

bool ReadObjectTextures(const std::string& fileName, std::int32_t offset, std::int32_t count,
                        std::int32_t /*size*/, RowTable* table) {
  if (fileName.empty() || offset == 0 || count == 0 || table == nullptr) return false;
  const auto file = BinaryFile::OpenRead(fileName);
  if (!file) return false;
  const auto n = file->ReadInt32(offset);
  if (!n) return false;  // the count itself lies outside the file

  const std::int64_t first = static_cast<std::int64_t>(offset) + 4;
  const std::int64_t wanted =
      listbytes::RecordsInFile(*file, first, *n, kObjectTextureBytes) * kObjectTextureBytes;
  const std::vector<std::uint8_t> block = file->ReadBlock(first, wanted);
  // Counted from the bytes really read, so a short block gives fewer rows instead of a read past
  // its end.
  const std::int64_t rows = static_cast<std::int64_t>(block.size()) / kObjectTextureBytes;
  const auto width = static_cast<std::int16_t>(DecimalWidth(*n));

  const int colTile = table->ColumnOf("Tile#");
  const int colTrans = table->ColumnOf("Trans");
  // Per corner: the columns of its first, second, third and fourth byte.
  std::array<std::array<int, 4>, 4> corner{};
  // The indexes follow the byte order of the record, so that the loop below can address a cell by
  // byte: corner 0 is X1Hi, X1, Y1Hi, Y1.
  for (int k = 0; k < 4; ++k) {
    const std::string d = std::to_string(k + 1);
    corner[k] = {table->ColumnOf("X" + d + "Hi"), table->ColumnOf("X" + d),
                 table->ColumnOf("Y" + d + "Hi"), table->ColumnOf("Y" + d)};
  }

  RowTable::BulkScope bulk(*table);
  std::string key;
  for (std::int64_t i = 0; i < rows; ++i) {
    const DecimalText no(i);
    key.assign("T").append(no.View());
    RowTable::Row* row = table->Add(key, m_Code::PadLeft(no.View(), "0", width));
    if (row == nullptr) continue;  // the caller left a row with this key in the table
    const std::uint8_t* r = block.data() + i * kObjectTextureBytes;
    // Trans is the first word of the record and Tile# the second, the reverse of the order they
    // are set in here.
    table->SetCell(*row, colTile, DecimalText(Int16At(r + 2)).View());
    table->SetCell(*row, colTrans, DecimalText(Int16At(r)).View());
    for (int k = 0; k < 4; ++k) {
      for (int b = 0; b < 4; ++b) {
        // Corner k starts at byte 4 * (k + 1), past the two words: corner 0 takes bytes 4 to 7,
        // corner 3 bytes 16 to 19.
        table->SetCell(*row, corner[k][b], DecimalText(r[4 * (k + 1) + b]).View());
      }
    }
  }
  return true;
}

bool ReadAnimatedTextures(const std::string& fileName, std::int32_t offset, std::int32_t count,
                          std::int32_t /*size*/, RowTable* groups, RowTable* members) {
  if (fileName.empty() || offset == 0 || count == 0 || groups == nullptr || members == nullptr) {
    return false;
  }
  RowTable::BulkScope groupBulk(*groups);
  RowTable::BulkScope memberBulk(*members);
  groups->Clear();
  members->Clear();
  const auto file = BinaryFile::OpenRead(fileName);
  if (!file) return false;
  // A negative count fails only here, with both tables already emptied; zero is turned away above
  // and leaves them untouched.
  if (count <= 0) return false;
  const auto w = file->ReadInt32(offset);
  if (!w) return false;

  // Only the section's own W words are read: words after them belong to the next section.
  const std::int64_t first = static_cast<std::int64_t>(offset) + 4;
  const std::vector<std::uint8_t> block =
      file->ReadBlock(first, listbytes::RecordsInFile(*file, first, *w, 2) * 2);
  const std::size_t words = block.size() / 2;
  // A section without words counts as read: the result is two empty tables, not a failure.
  if (words == 0) return true;
  const auto word = [&](std::size_t i) { return Int16At(block.data() + 2 * i); };

  // The first word is the number of groups. Zero or less means that the loop below does not run.
  const std::int16_t g16 = word(0);
  // Wide enough that no two groups share a text even when count is smaller than the file's.
  const auto width =
      static_cast<std::int16_t>(std::max(DecimalWidth(count), g16 > 0 ? DecimalWidth(g16 - 1) : 1));
  const int colNumber = groups->ColumnOf("Number");
  const int colFirst = groups->ColumnOf("First");
  const int colTexture = members->ColumnOf("Texture #");

  // Shared by both loops. The words 1, 1, 0, 1 mean one group of two members, textures 0 and 1,
  // which become the rows A00 and A01 with the texts 0-0 and 0-1.
  std::size_t p = 1;
  std::string key;
  std::string text;
  for (int g = 0; g < g16 && p < words; ++g) {
    // The stored length is one less than the number of members, so 2 stands for three. A stored -1
    // gives a group row with no members and no First cell.
    const int n = word(p++) + 1;
    const std::string noText = m_Code::PadLeft(DecimalText(g).View(), "0", width);
    key.assign("A").append(noText);
    RowTable::Row* groupRow = groups->Add(key, noText);
    if (groupRow != nullptr) groups->SetCell(*groupRow, colNumber, DecimalText(n).View());
    for (int t = 0; t < n && p < words; ++t) {
      // The word is taken before any row is added, so a key the table refuses does not put the
      // cursor out of step.
      const DecimalText textureNo(word(p++));
      if (t == 0 && groupRow != nullptr) groups->SetCell(*groupRow, colFirst, textureNo.View());
      const DecimalText position(t);
      // No separator is needed: the padded group number has a fixed width, so with width 2 group 1
      // at position 12 gives A0112 and group 11 at position 2 gives A112.
      key.assign("A").append(noText).append(position.View());
      text.assign(noText).append("-").append(position.View());
      RowTable::Row* memberRow = members->Add(key, text);
      if (memberRow != nullptr) members->SetCell(*memberRow, colTexture, textureNo.View());
    }
  }
  return true;
}

}  // namespace pixwright::m_TextureList
