/*
 * Turns the sprite-texture and sprite-sequence sections of a binary file into table rows of
 * decimal text. Both readers check their arguments, open the file and have ReadSection fetch the
 * records as one block, sized by the count stored in the file; they then look up the column
 * indexes once and add a row per record. The caller's count only has to be nonzero and helps set
 * the width of the row numbers. ReadSpriteTextures adds to what the table already holds, while
 * ReadSpriteSequences empties both of its tables first.
 */
#include "listfile/m_SpriteList.h"

#include <algorithm>

#include "core/BinaryFile.h"
#include "core/DigitStrings.h"
#include "listfile/ListBytes.h"

namespace pixwright::m_SpriteList {

using listbytes::DecimalText;
using listbytes::Int16At;
using listbytes::Int32At;

namespace {
// A 16-bit tile, one byte each for X and Y, then six 16-bit words: 2 + 1 + 1 + 12 = 16.
constexpr std::int64_t kSpriteTextureBytes = 16;
// A 32-bit object ID and two 16-bit words: 4 + 2 + 2 = 8.
constexpr std::int64_t kSpriteSequenceBytes = 8;
// The row loops of these sections count in 16 bits.
constexpr std::int64_t kMaxRows = 32767;

// The whole records of a section, at most kMaxRows of them; nullopt when the count cannot be
// read or is not positive.
struct Section {
  std::vector<std::uint8_t> block;
  std::int64_t rows = 0;
};

std::optional<Section> ReadSection(const BinaryFile& file, std::int32_t offset,
                                   std::int64_t recordSize) {
  const auto n = file.ReadInt32(offset);
  if (!n || *n <= 0) return std::nullopt;
  // The records start right after the four-byte count. Widening before the addition keeps an
  // offset near the 32-bit limit from overflowing.
  const std::int64_t first = static_cast<std::int64_t>(offset) + 4;
  const std::int64_t wanted =
      listbytes::RecordsInFile(file, first, std::min<std::int64_t>(*n, kMaxRows), recordSize);
  Section s;
  s.block = file.ReadBlock(first, wanted * recordSize);
  // Counted from the bytes really read, not from wanted, so that the row loops stay inside block
  // after a short read.
  s.rows = static_cast<std::int64_t>(s.block.size()) / recordSize;
  return s;
}

// With count 5 and 12 rows the last number is 11, so the width is 2 and row 3 reads 03.
std::int16_t RowNumberWidth(std::int32_t count, std::int64_t rows) {
  // Wide enough that no two rows share a text even when count is smaller than the file's.
  return static_cast<std::int16_t>(std::max(DecimalWidth(count), DecimalWidth(rows - 1)));
}
}  // namespace

bool ReadSpriteTextures(const std::string& fileName, std::int32_t offset, std::int32_t count,
                        std::int32_t /*size*/, RowTable* table) {
  if (fileName.empty() || offset == 0 || count == 0 || table == nullptr) return false;
  const auto file = BinaryFile::OpenRead(fileName);
  if (!file) return false;
  const auto section = ReadSection(*file, offset, kSpriteTextureBytes);
  if (!section) return false;

  const int colTile = table->ColumnOf("Tile#");
  const int colX = table->ColumnOf("X");
  const int colY = table->ColumnOf("Y");
  const int words[] = {table->ColumnOf("Width"), table->ColumnOf("Height"),
                       table->ColumnOf("Left"),  table->ColumnOf("Top"),
                       table->ColumnOf("Right"), table->ColumnOf("Bottom")};
  const std::int16_t width = RowNumberWidth(count, section->rows);

  RowTable::BulkScope bulk(*table);
  std::string key;
  for (std::int64_t i = 0; i < section->rows; ++i) {
    const DecimalText no(i);
    // The key takes the plain number and the text the padded one: S3 beside 03.
    // ReadSpriteSequences pads its keys as well.
    key.assign("S").append(no.View());
    RowTable::Row* row = table->Add(key, m_Code::PadLeft(no.View(), "0", width));
    if (row == nullptr) continue;  // the caller left a row with this key in the table
    const std::uint8_t* r = section->block.data() + i * kSpriteTextureBytes;
    table->SetCell(*row, colTile, DecimalText(Int16At(r)).View());
    table->SetCell(*row, colX, DecimalText(r[2]).View());
    table->SetCell(*row, colY, DecimalText(r[3]).View());
    for (int w = 0; w < 6; ++w) {
      // The words start at byte 4, so the last one, w = 5, takes bytes 14 and 15 and ends the
      // record.
      table->SetCell(*row, words[w], DecimalText(Int16At(r + 4 + 2 * w)).View());
    }
  }
  return true;
}

bool ReadSpriteSequences(const std::string& fileName, std::int32_t offset, std::int32_t count,
                         std::int32_t size, RowTable* table, RowTable* details) {
  if (fileName.empty() || offset == 0 || count == 0 || size == 0 || table == nullptr ||
      details == nullptr) {
    return false;
  }
  RowTable::BulkScope bulk(*table);
  RowTable::BulkScope detailBulk(*details);
  // Rejected arguments leave both tables as they were; from here on a failure leaves them empty.
  // Nothing below adds rows to details.
  table->Clear();
  details->Clear();
  const auto file = BinaryFile::OpenRead(fileName);
  if (!file) return false;
  const auto section = ReadSection(*file, offset, kSpriteSequenceBytes);
  if (!section) return false;

  const int colNumber = table->ColumnOf("Number");
  const int colFirst = table->ColumnOf("First");
  const int colObject = table->ColumnOf("ObjectID");
  const std::int16_t width = RowNumberWidth(count, section->rows);

  std::string key;
  for (std::int64_t i = 0; i < section->rows; ++i) {
    const std::string noText = m_Code::PadLeft(DecimalText(i).View(), "0", width);
    key.assign("S").append(noText);
    RowTable::Row* row = table->Add(key, noText);
    if (row == nullptr) continue;
    const std::uint8_t* r = section->block.data() + i * kSpriteSequenceBytes;
    // The sign is flipped for display: a stored -1 shows as 1. In 32 bits even -32768 has a
    // positive counterpart.
    table->SetCell(*row, colNumber, DecimalText(-static_cast<std::int32_t>(Int16At(r + 4))).View());
    table->SetCell(*row, colFirst, DecimalText(Int16At(r + 6)).View());
    table->SetCell(*row, colObject, DecimalText(Int32At(r)).View());
  }
  return true;
}

}  // namespace pixwright::m_SpriteList
