/*
 * Builds the bytes of a level file from counts, rooms and texture records, and reports where its
 * parts start. Setters store what the level should hold; Build then walks the whole format in file
 * order and sends each piece through a Sink. The same walk serves for measuring and for writing,
 * so the reported offsets match the bytes. Blocks whose content does not matter to a caller are
 * filler, while the texture tables carry real records. A stored count can be set apart from the
 * data that follows it, which allows damaged levels to be built.
 */
#include "support/model/LevelBuilder.h"

#include <algorithm>
#include <fstream>

namespace pixwright {

namespace {

// The version for which Build uses other room padding and a later place for the object textures.
// The literal does not fit a signed 32-bit integer, so it is cast and ends up negative.
constexpr std::int32_t kV3 = static_cast<std::int32_t>(0xFF180038u);

// Appends to the level's bytes, or only counts positions when there are none to keep.
class Sink {
 public:
  Sink(std::vector<std::uint8_t>* out, bool pattern) : out_(out), pattern_(pattern) {}
  // Counts from zero for this Sink, whether or not bytes are kept.
  std::int64_t Pos() const { return pos_; }

  void U16(std::uint32_t v) { Le(v, 2); }
  void U32(std::uint32_t v) { Le(v, 4); }
  void Bytes(std::span<const std::uint8_t> b) {
    if (out_) out_->insert(out_->end(), b.begin(), b.end());
    pos_ += static_cast<std::int64_t>(b.size());
  }
  // n filler bytes, of which the first given ones are taken from data.
  void Fill(std::int64_t n, std::span<const std::uint8_t> data = {}) {
    // Data longer than the block is cut to n, and shorter data is followed by filler.
    const auto given = std::min<std::int64_t>(n, static_cast<std::int64_t>(data.size()));
    Bytes(data.first(static_cast<std::size_t>(given)));
    if (out_) {
      out_->reserve(out_->size() + static_cast<std::size_t>(n - given));
      for (std::int64_t i = given; i < n; ++i) out_->push_back(FillByte(i));
    }
    pos_ += n - given;
    // Counts blocks of length 0 as well, so changing a count from 0 to 5 leaves the filler of
    // later blocks as it was.
    ++fills_;
  }

 private:
  // Writes the lowest byte first and drops what lies above the width: 0x1234 with width 2 gives 34
  // 12.
  void Le(std::uint32_t v, int width) {
    std::uint8_t b[4];
    for (int i = 0; i < width; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    Bytes(std::span<const std::uint8_t>(b, static_cast<std::size_t>(width)));
  }
  // Depends on the filler block and the place in it, not on the position in the file, so that
  // two levels that differ only in their tables have the same filler bytes.
  std::uint8_t FillByte(std::int64_t at) const {
    if (!pattern_) return 0;
    // The arithmetic is unsigned and may wrap. Here fills_ is the number of blocks before this
    // one, as Fill raises it after the last byte.
    const auto x = (static_cast<std::uint32_t>(at) + fills_ * 40503u) * 2654435761u;
    return static_cast<std::uint8_t>((x >> 24) ^ (x >> 13));
  }
  // Not owned, and null when the walk is only measuring.
  std::vector<std::uint8_t>* out_;
  bool pattern_;
  std::int64_t pos_ = 0;
  std::uint32_t fills_ = 0;
};

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Record sizes of the plain blocks, in the order of Block.
constexpr std::int64_t kRecordSize[] = {2,  2,  4,  32, 6, 8,  2,  4, 2, 18,
                                        32, 16, 16, 8,  2, 24, 16, 1, 8, 4};
// This catches a missing or extra size but not a wrong order, so a new Block value needs its size
// at the matching place.
static_assert(std::size(kRecordSize) == static_cast<std::size_t>(LevelBuilder::Block::kCount));

}  // namespace

LevelBuilder::LevelBuilder(std::int32_t version) : version_(version) {}

LevelBuilder& LevelBuilder::SetVersion(std::int32_t version) {
  version_ = version;
  return *this;
}
LevelBuilder& LevelBuilder::SetPatternFill(bool on) {
  pattern_ = on;
  return *this;
}
LevelBuilder& LevelBuilder::SetTileCount(std::uint32_t tiles) {
  tiles_ = tiles;
  return *this;
}
// The size need not match the tile count: Build cuts or pads the pixels to the space the tiles
// take.
LevelBuilder& LevelBuilder::SetTilePixels8(std::vector<std::uint8_t> pixels) {
  pixels8_ = std::move(pixels);
  return *this;
}
LevelBuilder& LevelBuilder::SetTilePixels16(std::vector<std::uint8_t> pixels) {
  pixels16_ = std::move(pixels);
  return *this;
}
LevelBuilder& LevelBuilder::SetPalette8(std::vector<std::uint8_t> palette) {
  palette8_ = std::move(palette);
  return *this;
}
LevelBuilder& LevelBuilder::AddRoom() { return AddRoom(Room{}); }
LevelBuilder& LevelBuilder::AddRoom(const Room& room) {
  rooms_.push_back(room);
  return *this;
}
LevelBuilder& LevelBuilder::SetRooms(std::vector<Room> rooms) {
  rooms_ = std::move(rooms);
  return *this;
}
// Changes the number written before the rooms, not the rooms themselves, so the two can disagree.
LevelBuilder& LevelBuilder::SetRoomCountField(std::uint16_t count) {
  roomCountSet_ = true;
  roomCountField_ = count;
  return *this;
}
// Also brings the block's data back after an earlier SetCountOnly.
LevelBuilder& LevelBuilder::SetCount(Block block, std::uint32_t count) {
  counts_[static_cast<int>(block)] = count;
  countOnly_[static_cast<int>(block)] = false;
  return *this;
}
LevelBuilder& LevelBuilder::SetCountOnly(Block block, std::uint32_t count) {
  SetCount(block, count);
  // Must follow SetCount, which clears this flag.
  countOnly_[static_cast<int>(block)] = true;
  return *this;
}

// A record takes 20 bytes: attribute and tile at 2 each, then four corners of 4.
std::vector<std::uint8_t> LevelBuilder::Encode(std::span<const ObjectTexture> records) {
  std::vector<std::uint8_t> out;
  out.reserve(records.size() * 20);
  for (const auto& r : records) {
    PutLe(out, static_cast<std::uint16_t>(r.attribute), 2);
    PutLe(out, static_cast<std::uint16_t>(r.tile), 2);
    for (const auto& corner : r.corners) out.insert(out.end(), corner, corner + 4);
  }
  return out;
}

// A record takes 16 bytes: the tile word, two single bytes and six words.
std::vector<std::uint8_t> LevelBuilder::Encode(std::span<const SpriteTexture> records) {
  std::vector<std::uint8_t> out;
  out.reserve(records.size() * 16);
  for (const auto& r : records) {
    PutLe(out, static_cast<std::uint16_t>(r.tile), 2);
    out.push_back(r.x);
    out.push_back(r.y);
    for (std::int16_t v : {r.width, r.height, r.left, r.top, r.right, r.bottom}) {
      PutLe(out, static_cast<std::uint16_t>(v), 2);
    }
  }
  return out;
}

std::vector<std::uint8_t> LevelBuilder::Encode(std::span<const SpriteSequence> records) {
  std::vector<std::uint8_t> out;
  out.reserve(records.size() * 8);
  for (const auto& r : records) {
    PutLe(out, static_cast<std::uint32_t>(r.objectId), 4);
    PutLe(out, static_cast<std::uint16_t>(r.negativeLength), 2);
    PutLe(out, static_cast<std::uint16_t>(r.first), 2);
  }
  return out;
}

LevelBuilder& LevelBuilder::SetObjectTextures(std::span<const ObjectTexture> records) {
  return SetObjectTexturesRaw(static_cast<std::uint32_t>(records.size()), Encode(records));
}
LevelBuilder& LevelBuilder::SetSpriteTextures(std::span<const SpriteTexture> records) {
  return SetSpriteTexturesRaw(static_cast<std::uint32_t>(records.size()), Encode(records));
}
LevelBuilder& LevelBuilder::SetSpriteSequences(std::span<const SpriteSequence> records) {
  return SetSpriteSequencesRaw(static_cast<std::uint32_t>(records.size()), Encode(records));
}

// Each group is written as its member count less one, then its members. Groups {7, 8} and {9}
// become the words 2, 1, 7, 8, 0, 9, a word count of 6 that includes the leading group count. An
// empty group is stored as 0xFFFF.
LevelBuilder& LevelBuilder::SetAnimatedTextureGroups(
    const std::vector<std::vector<std::int16_t>>& groups) {
  std::vector<std::uint8_t> words;
  PutLe(words, static_cast<std::uint16_t>(groups.size()), 2);
  for (const auto& g : groups) {
    PutLe(words, static_cast<std::uint16_t>(static_cast<int>(g.size()) - 1), 2);
    for (std::int16_t member : g) PutLe(words, static_cast<std::uint16_t>(member), 2);
  }
  // Taken before the words are moved into the call below.
  const auto count = static_cast<std::uint32_t>(words.size() / 2);
  return SetAnimatedTexturesRaw(count, std::move(words));
}

// Count and bytes are stored as given and never compared, so a table can claim more records than
// it has.
LevelBuilder& LevelBuilder::SetObjectTexturesRaw(std::uint32_t count,
                                                 std::vector<std::uint8_t> records) {
  objectTextures_ = {count, std::move(records)};
  return *this;
}
LevelBuilder& LevelBuilder::SetSpriteTexturesRaw(std::uint32_t count,
                                                 std::vector<std::uint8_t> records) {
  spriteTextures_ = {count, std::move(records)};
  return *this;
}
LevelBuilder& LevelBuilder::SetSpriteSequencesRaw(std::uint32_t count,
                                                  std::vector<std::uint8_t> records) {
  spriteSequences_ = {count, std::move(records)};
  return *this;
}
LevelBuilder& LevelBuilder::SetAnimatedTexturesRaw(std::uint32_t wordCount,
                                                   std::vector<std::uint8_t> words) {
  animatedTextures_ = {wordCount, std::move(words)};
  return *this;
}

// Depends on the builder's state alone, so a call with null and a call with a vector yield the
// same layout.
LevelBuilder::Layout LevelBuilder::Build(std::vector<std::uint8_t>* out) const {
  Layout layout;
  Sink s(out, pattern_);
  const bool v3 = version_ == kV3;

  auto plain = [&](Block b) {
    const auto i = static_cast<int>(b);
    layout.blockOffset[i] = s.Pos();
    // These two blocks store their count in 16 bits, the other plain blocks in 32.
    const bool narrow = b == Block::CinematicFrames || b == Block::DemoData;
    narrow ? s.U16(counts_[i]) : s.U32(counts_[i]);
    if (!countOnly_[i]) s.Fill(static_cast<std::int64_t>(counts_[i]) * kRecordSize[i]);
  };
  auto table = [&](const Table& t, std::int64_t& offset) {
    // Offsets point at the count field; the first record lies 4 bytes further on.
    offset = s.Pos();
    s.U32(t.count);
    s.Bytes(t.bytes);
  };

  s.U32(static_cast<std::uint32_t>(version_));
  s.Fill(768, palette8_);
  s.Fill(1024);
  layout.offsetTileCount = s.Pos();
  s.U32(tiles_);
  // A tile takes 65536 bytes here and twice that in the 16-bit copy below. The cast keeps the
  // product in 64 bits.
  s.Fill(static_cast<std::int64_t>(tiles_) * 65536, pixels8_);
  s.Fill(static_cast<std::int64_t>(tiles_) * 131072, pixels16_);
  s.Fill(4);

  layout.offsetRoomCount = s.Pos();
  s.U16(roomCountSet_ ? roomCountField_ : static_cast<std::uint32_t>(rooms_.size()));
  // A room whose counts are all zero takes 41 bytes for kV3 and 40 otherwise, because the two
  // version-dependent fills are 4 and 7 bytes against 6 and 4.
  for (const Room& r : rooms_) {
    layout.roomOffsets.push_back(s.Pos());
    s.Fill(16);
    s.U32(r.dataWords);
    s.Fill(2 * static_cast<std::int64_t>(r.dataWords));
    s.U16(r.portals);
    s.Fill(32 * static_cast<std::int64_t>(r.portals));
    s.U16(r.sectorsZ);
    s.U16(r.sectorsX);
    s.Fill(8 * static_cast<std::int64_t>(r.sectorsZ) * r.sectorsX);
    s.Fill(v3 ? 4 : 6);
    s.U16(r.lights);
    s.Fill(24 * static_cast<std::int64_t>(r.lights));
    s.U16(r.staticMeshes);
    s.Fill(20 * static_cast<std::int64_t>(r.staticMeshes));
    s.Fill(v3 ? 7 : 4);
  }

  // Relies on the Block values from FloorData to StaticMeshes being consecutive and in file order.
  for (int b = static_cast<int>(Block::FloorData); b <= static_cast<int>(Block::StaticMeshes);
       ++b) {
    plain(static_cast<Block>(b));
  }
  // The object textures are written once: here, or after the animated textures for kV3.
  if (!v3) table(objectTextures_, layout.offsetObjectTexture);
  table(spriteTextures_, layout.offsetSpriteTexture);
  table(spriteSequences_, layout.offsetSpriteSequence);
  layout.offsetCameras = s.Pos();
  plain(Block::Cameras);
  plain(Block::SoundSources);
  plain(Block::Boxes);
  plain(Block::Overlaps);
  // The zones have no count of their own but take 20 bytes per box, so they go when the boxes are
  // written as a bare count.
  if (!countOnly_[static_cast<int>(Block::Boxes)]) {
    s.Fill(20 * static_cast<std::int64_t>(counts_[static_cast<int>(Block::Boxes)]));  // zones
  }
  table(animatedTextures_, layout.offsetAnimatedTexture);
  if (v3) table(objectTextures_, layout.offsetObjectTexture);
  layout.offsetItems = s.Pos();
  plain(Block::Items);
  s.Fill(8192);  // light map
  plain(Block::CinematicFrames);
  plain(Block::DemoData);
  s.Fill(740);  // sound map
  plain(Block::SoundDetails);
  plain(Block::SampleIndices);
  layout.end = s.Pos();
  return layout;
}

std::vector<std::uint8_t> LevelBuilder::Bytes() const {
  std::vector<std::uint8_t> out;
  // A first walk without output gives the final size, so the vector does not have to grow during
  // the second.
  out.reserve(static_cast<std::size_t>(Build(nullptr).end));
  Build(&out);
  return out;
}

LevelBuilder::Layout LevelBuilder::GetLayout() const { return Build(nullptr); }

bool LevelBuilder::WriteFile(const std::string& path) const {
  const auto bytes = Bytes();
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing first lets an error in the last buffered bytes show in the result. A file that could
  // not be opened gives false as well.
  return static_cast<bool>(f.flush());
}

}  // namespace pixwright
