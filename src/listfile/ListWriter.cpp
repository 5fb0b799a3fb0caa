/*
 * Turns a list's header fields and its tables into the complete byte image of a list file, in
 * memory, so a caller can write it out only once the whole of it has proved valid. A cursor runs
 * through the work: the header and then four sections each take the offset where they start and
 * return the offset where they end, or nothing on failure, which stops the chain. Cell texts
 * become range-checked numbers on the way, and the first one that does not fit supplies the error
 * text. The layout must stay in step with what C_ListInfo reads back.
 */
#include "listfile/ListWriter.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

#include "listfile/ListBytes.h"

namespace pixwright {

using listbytes::PutInt16;
using listbytes::PutInt32;

namespace {
constexpr std::int64_t kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// The readers of these sections count rows in 16 bits; more would not come back.
constexpr int kMaxRows16 = 32767;
// L1 and L2 are 16-bit and include the two characters of the terminator.
constexpr std::size_t kMaxName = 32765;
// A backslash and the digit zero, two visible characters rather than a NUL byte. C_ListInfo drops
// the last two bytes of a stored name when it reads the header.
const char kTerminator[] = "\\0";

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
}  // namespace

ListWriter::ListWriter(const ListHeaderFields& header, const RowTable& textures,
                       const RowTable& anims, const RowTable& animDetails, const RowTable& sprites,
                       const RowTable& sequences)
    : header_(header),
      textures_(textures),
      anims_(anims),
      animDetails_(animDetails),
      sprites_(sprites),
      sequences_(sequences) {}

// Keeps only the first message, so the original cause survives if a later step fails too. The
// false result is ignored by callers here, which return an empty optional themselves.
bool ListWriter::Fail(std::string text) {
  if (error_.empty()) error_ = std::move(text);
  return false;
}

// Grows the image to cover the requested bytes; new bytes are zero. Growing may move the buffer,
// so a returned pointer holds only until the next call and must not be kept across it.
std::uint8_t* ListWriter::At(std::int64_t p, std::int64_t bytes) {
  const auto end = static_cast<std::size_t>(p + bytes);
  if (image_.size() < end) image_.resize(end);
  return image_.data() + p;
}

// The entire text must be one decimal integer: an empty cell, "12a" or " 5" is refused as not a
// whole number. Digits too many for 64 bits still count as a number, so they are reported as out
// of range instead. Both limits are inclusive, and callers choose them so that the later narrowing
// cast loses nothing.
std::optional<std::int64_t> ListWriter::Cell(const RowTable& table, const RowTable::Row& row,
                                             const Column& column, std::int64_t low,
                                             std::int64_t high) {
  const std::string_view header = column.header;
  const std::string& text = row.Cell(column.index);
  std::int64_t value = 0;
  const char* last = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), last, value);
  const bool isNumber = !text.empty() && ptr == last && ec != std::errc::invalid_argument;
  if (isNumber && ec == std::errc() && value >= low && value <= high) return value;
  Fail(table.Name() + " row " + Quoted(row.Text()) + " (key " + row.Key() + "), column " +
       Quoted(header) + ": " + Quoted(text) +
       (isNumber ? " is outside " + std::to_string(low) + " to " + std::to_string(high)
                 : " is not a whole number"));
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ListWriter::Build() {
  image_.clear();
  error_.clear();
  // Ten fixed header bytes, two terminators, four 32-bit counts, then the records. With empty
  // names and tables that gives 10 + 2 + 2 + 16 + 2 = 32 bytes, the last 2 being the animation
  // group count. It only sets capacity; At() still grows the image if animation groups share
  // member rows.
  const std::int64_t estimate = 10 + static_cast<std::int64_t>(header_.bitMapName.size()) + 2 +
                                static_cast<std::int64_t>(header_.levelFileName.size()) + 2 + 16 +
                                20LL * textures_.Count() + 16LL * sprites_.Count() +
                                8LL * sequences_.Count() +
                                2LL * (1 + anims_.Count() + animDetails_.Count());
  image_.reserve(static_cast<std::size_t>(estimate));

  std::optional<std::int64_t> p = WriteHeader();
  if (p) p = WriteObjectTextures(*p);
  if (p) p = WriteAnimatedTextures(*p);
  if (p) p = WriteSpriteTextures(*p);
  if (p) p = WriteSpriteSequences(*p);
  if (!p) return std::nullopt;
  // Section offsets are signed 32-bit.
  if (*p > kInt32Max) {
    Fail("the list would be larger than 2 GB");
    return std::nullopt;
  }
  image_.resize(static_cast<std::size_t>(*p));
  return std::move(image_);
}

std::optional<std::int64_t> ListWriter::WriteHeader() {
  // With its two terminator characters the longest name gives 32767, the largest signed 16-bit
  // length. One more would wrap to a negative length, which C_ListInfo reads as an empty name.
  if (header_.bitMapName.size() > kMaxName || header_.levelFileName.size() > kMaxName) {
    Fail("a file name in the header is longer than " + std::to_string(kMaxName) + " characters");
    return std::nullopt;
  }
  PutInt32(At(0, 4), header_.version);
  PutInt16(At(4, 2), header_.typeLevel);
  std::int64_t p = 6;
  for (const std::string* name : {&header_.bitMapName, &header_.levelFileName}) {
    // The stored length counts the terminator but not its own two bytes: "a.bmp" stores 7 and
    // moves the cursor by 9.
    const auto length = static_cast<std::int64_t>(name->size()) + 2;
    PutInt16(At(p, 2), static_cast<std::int16_t>(length));
    std::uint8_t* out = At(p + 2, length);
    std::copy(name->begin(), name->end(), out);
    std::copy(kTerminator, kTerminator + 2, out + name->size());
    p += 2 + length;
  }
  return p;
}

// Writes the row count and then 20 bytes per row: two 16-bit words and sixteen corner bytes.
// Corner bytes are ordered by corner and then as in kCorner, so "Y3" lands at byte 4 + 4 * 2 + 3 =
// 15 of its record.
std::optional<std::int64_t> ListWriter::WriteObjectTextures(std::int64_t p) {
  PutInt32(At(p, 4), textures_.Count());
  std::int64_t q = p + 4;
  static const char* const kCorner[4][4] = {{"X1Hi", "X1", "Y1Hi", "Y1"},
                                            {"X2Hi", "X2", "Y2Hi", "Y2"},
                                            {"X3Hi", "X3", "Y3Hi", "Y3"},
                                            {"X4Hi", "X4", "Y4Hi", "Y4"}};
  const Column trans = Find(textures_, "Trans");
  const Column tile = Find(textures_, "Tile#");
  Column corner[4][4];
  for (int k = 0; k < 4; ++k) {
    for (int b = 0; b < 4; ++b) corner[k][b] = Find(textures_, kCorner[k][b]);
  }
  for (const auto& row : textures_) {
    // A failed cell leaves the following ones unread, so testing the last optional covers them
    // all.
    const auto attribute = Cell(textures_, *row, trans, kInt16Min, kInt16Max);
    const auto tileNo =
        attribute ? Cell(textures_, *row, tile, kInt16Min, kInt16Max) : std::nullopt;
    if (!tileNo) return std::nullopt;
    std::uint8_t corners[16];
    for (int k = 0; k < 4; ++k) {
      for (int b = 0; b < 4; ++b) {
        const auto v = Cell(textures_, *row, corner[k][b], 0, 255);
        if (!v) return std::nullopt;
        corners[4 * k + b] = static_cast<std::uint8_t>(*v);
      }
    }
    std::uint8_t* r = At(q, 20);
    PutInt16(r, static_cast<std::int16_t>(*attribute));
    PutInt16(r + 2, static_cast<std::int16_t>(*tileNo));
    std::copy(std::begin(corners), std::end(corners), r + 4);
    q += 20;
  }
  return q;
}

// The section opens with a 32-bit word count, followed by a 16-bit group count and the groups. The
// word count is known only after the groups are written, so its four bytes are left open and
// filled at the end.
std::optional<std::int64_t> ListWriter::WriteAnimatedTextures(std::int64_t p) {
  if (anims_.Count() > kMaxRows16) {
    Fail(anims_.Name() + " has " + std::to_string(anims_.Count()) +
         " groups; a list holds at most " + std::to_string(kMaxRows16));
    return std::nullopt;
  }
  PutInt16(At(p + 4, 2), static_cast<std::int16_t>(anims_.Count()));
  // Starts at 1 because the group count is itself one of the counted words. Groups of 3 and 1
  // members give 1 + 4 + 2 = 7 words, or 14 bytes after the word count.
  std::int64_t words = 1;
  std::int64_t q = p + 6;
  std::string key;
  const Column number = Find(anims_, "Number");
  const Column textureNo = Find(animDetails_, "Texture #");
  for (const auto& group : anims_) {
    // The stored word is the member count minus one.
    const auto n = Cell(anims_, *group, number, kInt16Min + 1, kInt16Max + 1);
    if (!n) return std::nullopt;
    PutInt16(At(q, 2), static_cast<std::int16_t>(*n - 1));
    q += 2;
    ++words;
    // Members are found by the group's own key prefix, never by their texture numbers, which
    // another group may share.
    for (std::int64_t t = 0; t < *n; ++t) {
      // A group whose text is 7 and whose Number is 2 looks up "A70" and then "A71". A Number of
      // zero or less looks up nothing and stores just its own word.
      key.assign("A").append(group->Text()).append(listbytes::DecimalText(t).View());
      const RowTable::Row* member = animDetails_.Find(key);
      if (member == nullptr) {
        Fail(anims_.Name() + " row " + Quoted(group->Text()) + " (key " + group->Key() +
             "), column \"Number\": member " + std::to_string(t) + " (key " + key + ") of " +
             animDetails_.Name() + " is missing");
        return std::nullopt;
      }
      const auto texture = Cell(animDetails_, *member, textureNo, kInt16Min, kInt16Max);
      if (!texture) return std::nullopt;
      PutInt16(At(q, 2), static_cast<std::int16_t>(*texture));
      q += 2;
      ++words;
    }
  }
  if (words > kInt32Max) {
    Fail(anims_.Name() + ": too many animation words for one list");
    return std::nullopt;
  }
  PutInt32(At(p, 4), static_cast<std::int32_t>(words));
  return q;
}

// Each record takes 16 bytes: the tile as a 16-bit word, X and Y as single unsigned bytes, then
// six 16-bit words in the order of kWords.
std::optional<std::int64_t> ListWriter::WriteSpriteTextures(std::int64_t p) {
  if (sprites_.Count() > kMaxRows16) {
    Fail(sprites_.Name() + " has " + std::to_string(sprites_.Count()) +
         " sprite textures; a list holds at most " + std::to_string(kMaxRows16));
    return std::nullopt;
  }
  PutInt32(At(p, 4), sprites_.Count());
  std::int64_t q = p + 4;
  static const char* const kWords[] = {"Width", "Height", "Left", "Top", "Right", "Bottom"};
  const Column tile = Find(sprites_, "Tile#");
  const Column xs = Find(sprites_, "X");
  const Column ys = Find(sprites_, "Y");
  Column wordColumns[6];
  for (int w = 0; w < 6; ++w) wordColumns[w] = Find(sprites_, kWords[w]);
  for (const auto& row : sprites_) {
    const auto tileNo = Cell(sprites_, *row, tile, kInt16Min, kInt16Max);
    const auto x = tileNo ? Cell(sprites_, *row, xs, 0, 255) : std::nullopt;
    const auto y = x ? Cell(sprites_, *row, ys, 0, 255) : std::nullopt;
    if (!y) return std::nullopt;
    std::int16_t values[6];
    for (int w = 0; w < 6; ++w) {
      const auto v = Cell(sprites_, *row, wordColumns[w], kInt16Min, kInt16Max);
      if (!v) return std::nullopt;
      values[w] = static_cast<std::int16_t>(*v);
    }
    std::uint8_t* r = At(q, 16);
    PutInt16(r, static_cast<std::int16_t>(*tileNo));
    r[2] = static_cast<std::uint8_t>(*x);
    r[3] = static_cast<std::uint8_t>(*y);
    for (int w = 0; w < 6; ++w) PutInt16(r + 4 + 2 * w, values[w]);
    q += 16;
  }
  return q;
}

// Each record takes 8 bytes: a 32-bit object id, the negated number and the first index. Number
// may run from -32767 to 32768, since its negation must fit -32768 to 32767; 3 is stored as -3.
// The negation is done in 64 bits, before the cast, so 32768 does not overflow.
std::optional<std::int64_t> ListWriter::WriteSpriteSequences(std::int64_t p) {
  if (sequences_.Count() > kMaxRows16) {
    Fail(sequences_.Name() + " has " + std::to_string(sequences_.Count()) +
         " sequences; a list holds at most " + std::to_string(kMaxRows16));
    return std::nullopt;
  }
  PutInt32(At(p, 4), sequences_.Count());
  std::int64_t q = p + 4;
  const Column objectId = Find(sequences_, "ObjectID");
  const Column numberColumn = Find(sequences_, "Number");
  const Column firstColumn = Find(sequences_, "First");
  for (const auto& row : sequences_) {
    const auto object = Cell(sequences_, *row, objectId, kInt32Min, kInt32Max);
    // Stored as its negation in a signed 16-bit word.
    const auto number =
        object ? Cell(sequences_, *row, numberColumn, -kInt16Max, -kInt16Min) : std::nullopt;
    const auto first =
        number ? Cell(sequences_, *row, firstColumn, kInt16Min, kInt16Max) : std::nullopt;
    if (!first) return std::nullopt;
    std::uint8_t* r = At(q, 8);
    PutInt32(r, static_cast<std::int32_t>(*object));
    PutInt16(r + 4, static_cast<std::int16_t>(-*number));
    PutInt16(r + 6, static_cast<std::int16_t>(*first));
    q += 8;
  }
  return q;
}

}  // namespace pixwright
