#pragma once
// Lays out the bytes of a list file for a test: any header, any section contents, and stored
// lengths and counts that may deliberately disagree with what follows them. Reports where each
// section landed. The section blocks can also be had on their own, to place them in a level.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pixwright {

struct ObjectTextureRecord {
  std::int16_t attribute = 0;  // "Trans"
  std::int16_t tile = 0;       // "Tile#"
  // corners[k] = the first, second, third and fourth byte of corner k + 1
  // ("XkHi", "Xk", "YkHi", "Yk").
  std::array<std::array<std::uint8_t, 4>, 4> corners{};
};

struct SpriteTextureRecord {
  std::int16_t tile = 0;
  std::uint8_t x = 0, y = 0;
  std::int16_t width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
};

struct SpriteSequenceRecord {
  std::int32_t objectId = 0;
  std::int16_t negativeLength = 0;  // minus the number of sprite textures
  std::int16_t first = 0;
};

// Where the builder put things: byte offsets from the start of the file.
struct ListLayout {
  std::int64_t bitmapLengthAt = 6;
  std::int64_t levelLengthAt = 0;
  std::int64_t objectTextures = 0;    // S1, the offset of N1
  std::int64_t animatedTextures = 0;  // S2, the offset of W
  std::int64_t spriteTextures = 0;    // S3
  std::int64_t spriteSequences = 0;   // S4
  std::int64_t end = 0;               // E, before any trailing bytes
  std::int64_t fileLength = 0;        // after trailing bytes and truncation
};

class ListBuilder {
 public:
  ListBuilder& Version(std::int32_t v);
  ListBuilder& TypeLevel(std::int16_t t);
  ListBuilder& BitMapName(std::string name);
  ListBuilder& LevelFileName(std::string name);
  // Stored L1 / L2 instead of name length + 2; the name bytes and "\0" are written as given.
  ListBuilder& BitmapLengthField(std::int16_t l1);
  ListBuilder& LevelLengthField(std::int16_t l2);

  ListBuilder& AddObjectTexture(const ObjectTextureRecord& r);
  ListBuilder& AddSpriteTexture(const SpriteTextureRecord& r);
  ListBuilder& AddSpriteSequence(const SpriteSequenceRecord& r);
  // One group: its member texture numbers; the stored word is members.size() - 1.
  ListBuilder& AddAnimGroup(std::vector<std::int16_t> members);
  // Replaces the group word of the last group added.
  ListBuilder& LastGroupWord(std::int16_t word);

  // Stored counts instead of the real ones.
  ListBuilder& ObjectTextureCount(std::int32_t n);
  ListBuilder& AnimWordCount(std::int32_t w);
  ListBuilder& AnimGroupCount(std::int16_t g);
  ListBuilder& SpriteTextureCount(std::int32_t n);
  ListBuilder& SpriteSequenceCount(std::int32_t n);
  // The animated section's words (after W) exactly as given, instead of the groups.
  ListBuilder& RawAnimWords(std::vector<std::int16_t> words);

  ListBuilder& Trailer(std::vector<std::uint8_t> bytes);  // after E
  ListBuilder& TruncateTo(std::int64_t length);

  // Section blocks, count first, as they also stand in a level.
  std::vector<std::uint8_t> ObjectTextureSection() const;
  std::vector<std::uint8_t> AnimatedTextureSection() const;
  std::vector<std::uint8_t> SpriteTextureSection() const;
  std::vector<std::uint8_t> SpriteSequenceSection() const;

  std::vector<std::uint8_t> Build(ListLayout* layout = nullptr) const;
  ListLayout Layout() const;
  // Writes Build() to path (replacing it) and returns the layout.
  ListLayout WriteTo(const std::string& path) const;

 private:
  std::vector<std::int16_t> AnimWords() const;

  std::int32_t version_ = 0x2D;
  std::int16_t typeLevel_ = 0;
  std::string bitMapName_;
  std::string levelFileName_;
  std::optional<std::int16_t> l1_, l2_;
  std::vector<ObjectTextureRecord> textures_;
  std::vector<std::vector<std::int16_t>> groups_;
  std::vector<std::optional<std::int16_t>> groupWords_;
  std::vector<SpriteTextureRecord> sprites_;
  std::vector<SpriteSequenceRecord> sequences_;
  std::optional<std::int32_t> n1_, w_, n3_, n4_;
  std::optional<std::int16_t> g_;
  std::optional<std::vector<std::int16_t>> rawAnimWords_;
  std::vector<std::uint8_t> trailer_;
  std::optional<std::int64_t> truncateTo_;
};

}  // namespace pixwright
