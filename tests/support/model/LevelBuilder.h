#pragma once
// Lays out the bytes of a Sunkeep level (game version 2 or 3) block by block, rooms included,
// with whatever counts and table contents a fixture asks for, and says where each block landed.
// Bytes that are not counts or given records are zero, or a pattern when asked, so that a
// misplaced copy shows up; the pattern does not depend on the tables' contents.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pixwright {

class LevelBuilder {
 public:
  // The blocks whose count (or fixed content) a fixture may set; table blocks have their own
  // setters below.
  enum class Block {
    FloorData,
    MeshData,
    MeshPointers,
    Animations,
    StateChanges,
    AnimationDispatches,
    AnimationCommands,
    MeshTrees,
    Frames,
    Moveables,
    StaticMeshes,
    Cameras,
    SoundSources,
    Boxes,  // also sets the zones (20 bytes per box)
    Overlaps,
    Items,
    CinematicFrames,  // u16 count
    DemoData,         // u16 count
    SoundDetails,
    SampleIndices,
    kCount
  };

  struct Room {
    std::uint32_t dataWords = 0;
    std::uint16_t portals = 0;
    std::uint16_t sectorsZ = 1;
    std::uint16_t sectorsX = 1;
    std::uint16_t lights = 0;
    std::uint16_t staticMeshes = 0;
  };

  struct ObjectTexture {
    std::int16_t attribute = 0;
    std::int16_t tile = 0;
    // corners[k] are the four bytes of corner k+1: XHi, X, YHi, Y.
    std::uint8_t corners[4][4] = {};
  };
  struct SpriteTexture {
    std::int16_t tile = 0;
    std::uint8_t x = 0, y = 0;
    std::int16_t width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
  };
  struct SpriteSequence {
    std::int32_t objectId = 0;
    std::int16_t negativeLength = 0;
    std::int16_t first = 0;
  };

  // Where things landed in the bytes last built; table offsets are those of their counts.
  struct Layout {
    std::int64_t offsetTileCount = 0;
    std::int64_t offsetRoomCount = 0;
    std::int64_t offsetObjectTexture = 0;
    std::int64_t offsetSpriteTexture = 0;
    std::int64_t offsetSpriteSequence = 0;
    std::int64_t offsetCameras = 0;
    std::int64_t offsetAnimatedTexture = 0;
    std::int64_t offsetItems = 0;
    std::int64_t end = 0;  // length of the level
    std::vector<std::int64_t> roomOffsets;
    std::int64_t blockOffset[static_cast<int>(Block::kCount)] = {};
    std::int64_t Of(Block b) const { return blockOffset[static_cast<int>(b)]; }
  };

  explicit LevelBuilder(std::int32_t version = 0x2D);

  LevelBuilder& SetVersion(std::int32_t version);
  // Fills every byte that is not a count or a given record with a pattern instead of zero.
  LevelBuilder& SetPatternFill(bool on);

  // Tiles: count, and optionally their pixels (8-bit tiles 65536 bytes each, then 16-bit
  // tiles 131072 bytes each); missing pixels are zero.
  LevelBuilder& SetTileCount(std::uint32_t tiles);
  LevelBuilder& SetTilePixels8(std::vector<std::uint8_t> pixels);
  LevelBuilder& SetTilePixels16(std::vector<std::uint8_t> pixels);
  LevelBuilder& SetPalette8(std::vector<std::uint8_t> palette);  // up to 768 bytes

  LevelBuilder& AddRoom();  // one sector, nothing else
  LevelBuilder& AddRoom(const Room& room);
  LevelBuilder& SetRooms(std::vector<Room> rooms);
  // Writes this room count instead of the number of rooms added (rooms are still laid out).
  LevelBuilder& SetRoomCountField(std::uint16_t count);

  // The count of a plain block; its records are laid out (zero or pattern).
  LevelBuilder& SetCount(Block block, std::uint32_t count);
  // Writes the count but lays out no records: a foreign or damaged file.
  LevelBuilder& SetCountOnly(Block block, std::uint32_t count);

  // Tables as structured records...
  LevelBuilder& SetObjectTextures(std::span<const ObjectTexture> records);
  LevelBuilder& SetSpriteTextures(std::span<const SpriteTexture> records);
  LevelBuilder& SetSpriteSequences(std::span<const SpriteSequence> records);
  // ...animated textures as groups of object-texture numbers (word 0 the group count)...
  LevelBuilder& SetAnimatedTextureGroups(const std::vector<std::vector<std::int16_t>>& groups);
  // ...or as raw bytes after a count field that may disagree with them.
  LevelBuilder& SetObjectTexturesRaw(std::uint32_t count, std::vector<std::uint8_t> records);
  LevelBuilder& SetSpriteTexturesRaw(std::uint32_t count, std::vector<std::uint8_t> records);
  LevelBuilder& SetSpriteSequencesRaw(std::uint32_t count, std::vector<std::uint8_t> records);
  LevelBuilder& SetAnimatedTexturesRaw(std::uint32_t wordCount, std::vector<std::uint8_t> words);

  std::vector<std::uint8_t> Bytes() const;
  // The layout of Bytes() as it is now.
  Layout GetLayout() const;
  // Writes Bytes() to path; false when the file cannot be written.
  bool WriteFile(const std::string& path) const;

  // The 20-, 16- and 8-byte encodings, for fixtures that compare bytes.
  static std::vector<std::uint8_t> Encode(std::span<const ObjectTexture> records);
  static std::vector<std::uint8_t> Encode(std::span<const SpriteTexture> records);
  static std::vector<std::uint8_t> Encode(std::span<const SpriteSequence> records);

 private:
  struct Table {
    std::uint32_t count = 0;
    std::vector<std::uint8_t> bytes;
  };
  Layout Build(std::vector<std::uint8_t>* out) const;

  std::int32_t version_;
  bool pattern_ = false;
  std::uint32_t tiles_ = 0;
  std::vector<std::uint8_t> pixels8_, pixels16_, palette8_;
  std::vector<Room> rooms_;
  bool roomCountSet_ = false;
  std::uint16_t roomCountField_ = 0;
  std::uint32_t counts_[static_cast<int>(Block::kCount)] = {};
  bool countOnly_[static_cast<int>(Block::kCount)] = {};
  Table objectTextures_, spriteTextures_, spriteSequences_, animatedTextures_;
};

}  // namespace pixwright
