/*
 * Walks a level file from its version field to its sample indices to find where the texture,
 * sprite, camera, animated texture and item tables lie, without loading their records.
 * WalkTheLevel opens the file and turns its version into a selector of 2 or 3; Walk then runs
 * WalkBlocks over a LevelCursor, which carries the position and the first fault. A block is found
 * only by adding up the sizes of those before it, so one wrong record size shifts all that
 * follows. The outcome lands in walkComplete_ and stopReason_.
 */
#include "level/C_LevelInfo.h"

#include <optional>
#include <string_view>

#include "core/BinaryFile.h"
#include "core/DigitStrings.h"
#include "core/RowTable.h"

namespace pixwright {

namespace {
constexpr std::int32_t kTileBytes8 = 65536;
constexpr std::int32_t kTileBytes16 = 131072;
}  // namespace

// Steps along a level with checked signed arithmetic; the first fault stops it for good and
// says where. Counts are read one small positioned read at a time.
class LevelCursor {
 public:
  // Keeps a reference, so the file must outlive the cursor.
  explicit LevelCursor(const BinaryFile& file) : file_(file) {}

  // A non-empty reason_ is the stopped state; there is no separate flag.
  bool Ok() const { return reason_.empty(); }
  const std::string& Reason() const { return reason_; }
  std::int32_t Position() const { return p_; }

  // Keeps the pointer, not a copy, so names must outlive the cursor, as string literals do.
  // Zeroing room_ drops the room prefix from later messages.
  void SetBlock(const char* block) {
    block_ = block;
    room_ = 0;
  }
  // A part of room r (from 1) of rooms.
  void SetRoomPart(const char* part, int r, int rooms) {
    block_ = part;
    room_ = r;
    rooms_ = rooms;
  }

  // Guards only against 32-bit overflow, not the end of the file. A skip past the end shows up at
  // the next count read, or in Walk's closing check if no count follows.
  bool Skip(std::int32_t bytes) {
    if (!Ok()) return false;
    std::int32_t next = 0;
    if (__builtin_add_overflow(p_, bytes, &next)) {
      return Stop("the position passes the 32-bit range");
    }
    p_ = next;
    return true;
  }

  // For a field wider than the part of it that is read. The sum is taken in 64 bits so that it
  // cannot wrap near the top of the range.
  bool Has(int bytes) {
    if (!Ok()) return false;
    if (static_cast<std::int64_t>(p_) + bytes <= file_.Length()) return true;
    Beyond(bytes);
    return false;
  }

  // A u32 count held as signed 32-bit; read at the current position without moving.
  std::optional<std::int32_t> Count32() {
    if (!Ok()) return std::nullopt;
    const auto n = file_.ReadInt32(p_);
    if (!n) return Beyond(4);
    // A stored count with its top bit set reads as negative here and stops the walk, so callers
    // get zero or more.
    if (*n < 0) return Invalid(*n);
    return n;
  }

  // A u16 count held as signed 16-bit, at the current position plus ahead.
  std::optional<std::int16_t> Count16(std::int32_t ahead = 0) {
    if (!Ok()) return std::nullopt;
    std::int64_t at = static_cast<std::int64_t>(p_) + ahead;
    const auto n = file_.ReadInt16(at);
    if (!n) return Beyond(2);
    if (*n < 0) return Invalid(*n);
    return n;
  }

  // For example, 16383 tiles × 131072 bytes still fits, while 16384 gives 2147483648, one past the
  // limit, and stops the walk.
  std::optional<std::int32_t> Times32(std::int32_t n, std::int32_t size) {
    std::int32_t r = 0;
    if (__builtin_mul_overflow(n, size, &r)) {
      Stop(std::to_string(n) + " × " + std::to_string(size) + " bytes does not fit in 32 bits");
      return std::nullopt;
    }
    return r;
  }

  // The builtin checks the exact product against the 16-bit result, so 1023 portals × 32 = 32736
  // passes and 1024 × 32 = 32768 stops.
  std::optional<std::int16_t> Times16(std::int16_t n, std::int16_t size) {
    std::int16_t r = 0;
    if (__builtin_mul_overflow(n, size, &r)) {
      Stop(std::to_string(n) + " × " + std::to_string(size) + " does not fit in 16 bits");
      return std::nullopt;
    }
    return r;
  }

  // Count, then p = p + 4 + count × size. Returns the count.
  std::optional<std::int32_t> Block32(std::int32_t size) {
    const auto n = Count32();
    if (!n) return std::nullopt;
    const auto bytes = Times32(*n, size);
    if (!bytes || !Skip(4) || !Skip(*bytes)) return std::nullopt;
    return n;
  }

  // 16-bit count, then p = p + 2 + count × size in 16-bit arithmetic.
  std::optional<std::int16_t> Block16(std::int16_t size) {
    const auto n = Count16();
    if (!n) return std::nullopt;
    const auto bytes = Times16(*n, size);
    if (!bytes || !Skip(2) || !Skip(*bytes)) return std::nullopt;
    return n;
  }

  // Keeps the first fault only, since later ones would be consequences of it. Returns false so
  // that a caller can return the call itself.
  bool Stop(const std::string& what) {
    if (Ok()) {
      const std::string where =
          room_ > 0 ? "room " + std::to_string(room_) + " of " + std::to_string(rooms_) + ": " : "";
      reason_ =
          file_.Path() + ": " + where + block_ + " at position " + std::to_string(p_) + ": " + what;
    }
    return false;
  }

 private:
  std::nullopt_t Beyond(int width) {
    Stop("its " + std::to_string(width) + "-byte count lies beyond the end of the file (" +
         std::to_string(file_.Length()) + " bytes)");
    return std::nullopt;
  }
  std::nullopt_t Invalid(std::int64_t n) {
    Stop("the count reads as " + std::to_string(n) + ", which no level holds");
    return std::nullopt;
  }

  const BinaryFile& file_;
  // Starts just past the 4-byte version field, which WalkTheLevel reads itself.
  std::int32_t p_ = 4;
  const char* block_ = "the level";
  int room_ = 0;
  int rooms_ = 0;
  std::string reason_;
};

namespace {

struct BlockSpec {
  const char* name;
  std::int32_t size;
};

// Blocks 8 to 18: a u32 count and fixed-size records each.
constexpr BlockSpec kBlocksAfterRooms[] = {
    {"floor data", 2},         {"mesh data", 2},      {"mesh pointers", 4},
    {"animations", 32},        {"state changes", 6},  {"animation dispatches", 8},
    {"animation commands", 2}, {"mesh trees", 4},     {"frames", 2},
    {"moveables", 18},         {"static meshes", 32},
};

}  // namespace

// The walk's result is dropped here because it is also kept in walkComplete_ and stopReason_.
void C_LevelInfo::Init(const std::string& strFileName) {
  if (strFileName.empty()) {
    stopReason_ = "no level file named";
    return;
  }
  WalkTheLevel(strFileName);
}

bool C_LevelInfo::WalkTheLevel(const std::string& sFileName) {
  fileName_ = sFileName;
  // Cleared before anything can fail, so each early return below leaves the walk marked
  // incomplete.
  walkComplete_ = false;
  stopReason_.clear();

  std::string error;
  const auto file = BinaryFile::OpenRead(sFileName, &error);
  if (!file) {
    stopReason_ = error;
    return false;
  }
  if (file->Length() == 0) {
    stopReason_ = sFileName + ": the file is empty";
    return false;
  }
  const auto version = file->ReadInt32(0);
  if (!version) {
    stopReason_ = sFileName + ": the file is too short to hold a version field";
    return false;
  }
  version_ = *version;
  versionString_ = VersionText(version_);

  int selector = 0;
  if (CompareNoCase(versionString_, "0000002D") == 0) {
    selector = 2;
  } else if (CompareNoCase(versionString_, "FF180038") == 0) {
    selector = 3;
  } else if (CompareNoCase(versionString_, "00000020") == 0) {
    stopReason_ = sFileName + ": a level of game version 1 (00000020), whose tables are not read";
    return false;
  } else {
    stopReason_ = sFileName + ": unknown level version " + versionString_;
    return false;
  }

  walkComplete_ = Walk(*file, selector, stopReason_);
  return walkComplete_;
}

bool C_LevelInfo::Walk(const BinaryFile& file, int v, std::string& reason) {
  LevelCursor c(file);
  // Catches a last block whose count was readable but whose records run past the end. Ending
  // exactly at the file length passes, and so do extra bytes after it.
  if (WalkBlocks(c, v) && c.Position() > file.Length()) {
    c.Stop("the level ends at position " + std::to_string(c.Position()) +
           ", beyond the end of the file (" + std::to_string(file.Length()) + " bytes)");
  }
  reason = c.Reason();
  return c.Ok();
}

bool C_LevelInfo::WalkBlocks(LevelCursor& c, int v) {
  c.SetBlock("the palettes");
  if (!c.Skip(768 + 1024)) return false;

  c.SetBlock("the texture tiles");
  const auto tiles = c.Count32();
  if (!tiles) return false;
  const auto bytes8 = c.Times32(*tiles, kTileBytes8);
  if (!bytes8) return false;
  const auto bytes16 = c.Times32(*tiles, kTileBytes16);
  if (!bytes16 || !c.Skip(4) || !c.Skip(*bytes8) || !c.Skip(*bytes16)) return false;
  c.SetBlock("the reserved field");
  if (!c.Skip(4)) return false;

  c.SetBlock("the rooms");
  const auto rooms = c.Count16();
  if (!rooms || !c.Skip(2)) return false;
  for (std::int16_t r = 0; r < *rooms; ++r) {
    const auto part = [&](const char* name) { c.SetRoomPart(name, r + 1, *rooms); };
    part("position");
    if (!c.Skip(16)) return false;
    part("data words");
    if (!c.Block32(2)) return false;
    part("portals");
    if (!c.Block16(32)) return false;
    part("sectors");
    // Two adjacent 16-bit counts are read before moving, the second 2 bytes ahead; the Skip(4)
    // below passes both. With 20 × 20 sectors that is 400 records, or 3200 bytes.
    const auto z = c.Count16();
    const auto x = c.Count16(2);
    if (!z || !x) return false;
    const auto sectors = c.Times16(*z, *x);
    if (!sectors) return false;
    const auto sectorBytes = c.Times16(*sectors, 8);
    if (!sectorBytes || !c.Skip(4) || !c.Skip(*sectorBytes)) return false;
    part("ambient light");
    // The two versions differ in room size here and at the flags: 6 + 4 bytes for version 2, 4 + 7
    // for version 3.
    if (!c.Skip(v == 2 ? 6 : 4)) return false;
    part("lights");
    if (!c.Block16(24)) return false;
    part("static mesh placements");
    if (!c.Block16(20)) return false;
    part("flags");
    if (!c.Skip(v == 3 ? 7 : 4)) return false;
  }

  for (const auto& block : kBlocksAfterRooms) {
    c.SetBlock(block.name);
    if (!c.Block32(block.size)) return false;
  }

  // Recording a table: offset is its count's position, the count, the record bytes.
  auto record = [&c](const char* name, std::int32_t size, std::int32_t& offset,
                     std::int32_t& number, std::int32_t& bytes) {
    c.SetBlock(name);
    const std::int32_t at = c.Position();
    const auto n = c.Count32();
    if (!n) return false;
    const auto total = c.Times32(*n, size);
    if (!total) return false;
    // Stored only once the count and byte total are known to be valid. Tables recorded before a
    // later stop keep their values while walkComplete_ stays false.
    offset = at;
    number = *n;
    bytes = *total;
    return c.Skip(4) && c.Skip(*total);
  };

  // Version 2 holds this table before the sprite textures, version 3 after the animated textures;
  // exactly one of the two calls runs.
  if (v == 2 && !record("the object textures", 20, offsetObjectTexture_, numberObjectTexture_,
                        sizeObjectTexture_)) {
    return false;
  }
  if (!record("the sprite textures", 16, offsetSpriteTexture_, numberSpriteTexture_,
              sizeSpriteTexture_) ||
      !record("the sprite sequences", 8, offsetSpriteSequence_, numberSpriteSequence_,
              sizeSpriteSequence_)) {
    return false;
  }
  // Taken before Block32 moves on, so it points at the count, not the first record. offsetItems_
  // works the same way.
  offsetCameras_ = c.Position();
  c.SetBlock("the cameras");
  if (!c.Block32(16)) return false;
  c.SetBlock("the sound sources");
  if (!c.Block32(16)) return false;

  c.SetBlock("the boxes");
  const auto boxes = c.Block32(8);
  if (!boxes) return false;
  c.SetBlock("the overlaps");
  if (!c.Block32(2)) return false;
  c.SetBlock("the zones");
  // The zones carry no count of their own: they take 20 bytes per box, so 10 boxes mean 200 bytes.
  // That is why the box count is kept across the overlaps.
  const auto zones = c.Times32(*boxes, 20);
  if (!zones || !c.Skip(*zones)) return false;

  if (!record("the animated textures", 2, offsetAnimatedTexture_, numberAnimatedTexture_,
              sizeAnimatedTexture_)) {
    return false;
  }
  if (v == 3 && !record("the object textures", 20, offsetObjectTexture_, numberObjectTexture_,
                        sizeObjectTexture_)) {
    return false;
  }

  offsetItems_ = c.Position();
  c.SetBlock("the items");
  if (!c.Block32(24)) return false;
  c.SetBlock("the light map");
  if (!c.Skip(8192)) return false;
  c.SetBlock("the cinematic frames");
  if (!c.Block16(16)) return false;
  c.SetBlock("the demo data");
  const auto demo = c.Count16();
  // The count is already in bytes, so it needs no multiplication.
  if (!demo || !c.Skip(2) || !c.Skip(*demo)) return false;
  c.SetBlock("the sound map");
  if (!c.Skip(740)) return false;

  // Only the low half of the sound-detail count is taken, as a 16-bit count.
  c.SetBlock("the sound details");
  // Count16 proves only 2 bytes present, yet the field is 4 wide and is skipped whole.
  if (!c.Has(4)) return false;
  const auto details = c.Count16();
  if (!details) return false;
  const auto detailBytes = c.Times16(*details, 8);
  if (!detailBytes || !c.Skip(4) || !c.Skip(*detailBytes)) return false;
  c.SetBlock("the sample indices");
  return c.Block32(4).has_value();
}

}  // namespace pixwright
