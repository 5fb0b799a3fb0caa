/*
 * Collects header values, records and animation groups through chained setters, then serialises
 * them low byte first in one fixed order. The setters only store values, so call order matters
 * just for appended records and for LastGroupWord, which edits the newest group. Build does the
 * work: it writes the header, appends the four sections and notes the offset of each as it goes,
 * and both Layout and WriteTo run it. Stored counts and lengths follow the real data unless an
 * override holds a value.
 */
#include "support/model/ListBuilder.h"

#include <fstream>
#include <stdexcept>

namespace pixwright {

namespace {
// Goes through unsigned so the mask and shift act on the two's complement bits: -2 comes out as FE
// FF, low byte first.
void Put16(std::vector<std::uint8_t>& out, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  out.push_back(static_cast<std::uint8_t>(u & 0xFF));
  out.push_back(static_cast<std::uint8_t>(u >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
}
void Append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& more) {
  out.insert(out.end(), more.begin(), more.end());
}
}  // namespace

ListBuilder& ListBuilder::Version(std::int32_t v) {
  version_ = v;
  return *this;
}
ListBuilder& ListBuilder::TypeLevel(std::int16_t t) {
  typeLevel_ = t;
  return *this;
}
ListBuilder& ListBuilder::BitMapName(std::string name) {
  bitMapName_ = std::move(name);
  return *this;
}
ListBuilder& ListBuilder::LevelFileName(std::string name) {
  levelFileName_ = std::move(name);
  return *this;
}
ListBuilder& ListBuilder::BitmapLengthField(std::int16_t l1) {
  l1_ = l1;
  return *this;
}
ListBuilder& ListBuilder::LevelLengthField(std::int16_t l2) {
  l2_ = l2;
  return *this;
}
ListBuilder& ListBuilder::AddObjectTexture(const ObjectTextureRecord& r) {
  textures_.push_back(r);
  return *this;
}
ListBuilder& ListBuilder::AddSpriteTexture(const SpriteTextureRecord& r) {
  sprites_.push_back(r);
  return *this;
}
ListBuilder& ListBuilder::AddSpriteSequence(const SpriteSequenceRecord& r) {
  sequences_.push_back(r);
  return *this;
}
ListBuilder& ListBuilder::AddAnimGroup(std::vector<std::int16_t> members) {
  groups_.push_back(std::move(members));
  // Keeps groupWords_ the same length as groups_, since AnimWords reads both with one index; the
  // empty entry means the word is derived from the group's size.
  groupWords_.emplace_back();
  return *this;
}
ListBuilder& ListBuilder::LastGroupWord(std::int16_t word) {
  if (groupWords_.empty()) throw std::logic_error("LastGroupWord before AddAnimGroup");
  groupWords_.back() = word;
  return *this;
}
ListBuilder& ListBuilder::ObjectTextureCount(std::int32_t n) {
  n1_ = n;
  return *this;
}
ListBuilder& ListBuilder::AnimWordCount(std::int32_t w) {
  w_ = w;
  return *this;
}
ListBuilder& ListBuilder::AnimGroupCount(std::int16_t g) {
  g_ = g;
  return *this;
}
ListBuilder& ListBuilder::SpriteTextureCount(std::int32_t n) {
  n3_ = n;
  return *this;
}
ListBuilder& ListBuilder::SpriteSequenceCount(std::int32_t n) {
  n4_ = n;
  return *this;
}
ListBuilder& ListBuilder::RawAnimWords(std::vector<std::int16_t> words) {
  rawAnimWords_ = std::move(words);
  return *this;
}
ListBuilder& ListBuilder::Trailer(std::vector<std::uint8_t> bytes) {
  trailer_ = std::move(bytes);
  return *this;
}
ListBuilder& ListBuilder::TruncateTo(std::int64_t length) {
  truncateTo_ = length;
  return *this;
}

std::vector<std::int16_t> ListBuilder::AnimWords() const {
  // Raw words replace the whole list, so the group count and group word overrides have no effect
  // here; the W override still applies, as AnimatedTextureSection writes it.
  if (rawAnimWords_) return *rawAnimWords_;
  std::vector<std::int16_t> words;
  words.push_back(g_.value_or(static_cast<std::int16_t>(groups_.size())));
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    // Groups {4, 5, 6} and {9, 10} give the words 2, 2, 4, 5, 6, 1, 9, 10. An empty group stores
    // -1, because the unsigned size wraps before the cast.
    words.push_back(groupWords_[i].value_or(static_cast<std::int16_t>(groups_[i].size() - 1)));
    words.insert(words.end(), groups_[i].begin(), groups_[i].end());
  }
  return words;
}

std::vector<std::uint8_t> ListBuilder::ObjectTextureSection() const {
  std::vector<std::uint8_t> out;
  Put32(out, n1_.value_or(static_cast<std::int32_t>(textures_.size())));
  for (const auto& r : textures_) {
    Put16(out, r.attribute);
    Put16(out, r.tile);
    for (const auto& corner : r.corners) out.insert(out.end(), corner.begin(), corner.end());
  }
  return out;
}

std::vector<std::uint8_t> ListBuilder::AnimatedTextureSection() const {
  const std::vector<std::int16_t> words = AnimWords();
  std::vector<std::uint8_t> out;
  // Counts 16-bit words including the leading group count, so one group of three members gives 5:
  // group count, group word and the members.
  Put32(out, w_.value_or(static_cast<std::int32_t>(words.size())));
  for (std::int16_t w : words) Put16(out, w);
  return out;
}

std::vector<std::uint8_t> ListBuilder::SpriteTextureSection() const {
  std::vector<std::uint8_t> out;
  Put32(out, n3_.value_or(static_cast<std::int32_t>(sprites_.size())));
  for (const auto& r : sprites_) {
    Put16(out, r.tile);
    out.push_back(r.x);
    out.push_back(r.y);
    for (std::int16_t v : {r.width, r.height, r.left, r.top, r.right, r.bottom}) Put16(out, v);
  }
  return out;
}

std::vector<std::uint8_t> ListBuilder::SpriteSequenceSection() const {
  std::vector<std::uint8_t> out;
  Put32(out, n4_.value_or(static_cast<std::int32_t>(sequences_.size())));
  for (const auto& r : sequences_) {
    Put32(out, r.objectId);
    Put16(out, r.negativeLength);
    Put16(out, r.first);
  }
  return out;
}

std::vector<std::uint8_t> ListBuilder::Build(ListLayout* layout) const {
  ListLayout where;
  std::vector<std::uint8_t> out;
  Put32(out, version_);
  Put16(out, typeLevel_);
  const auto putName = [&](const std::string& name, std::optional<std::int16_t> stored) {
    // The derived length covers the name plus the two characters written below, a backslash and
    // the digit 0 rather than a NUL byte. With "ab" as the bitmap name the length is 4 and
    // levelLengthAt becomes 6 + 2 + 4 = 12.
    Put16(out, stored.value_or(static_cast<std::int16_t>(name.size() + 2)));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back('\\');
    out.push_back('0');
  };
  putName(bitMapName_, l1_);
  where.levelLengthAt = static_cast<std::int64_t>(out.size());
  putName(levelFileName_, l2_);
  where.objectTextures = static_cast<std::int64_t>(out.size());
  Append(out, ObjectTextureSection());
  where.animatedTextures = static_cast<std::int64_t>(out.size());
  Append(out, AnimatedTextureSection());
  where.spriteTextures = static_cast<std::int64_t>(out.size());
  Append(out, SpriteTextureSection());
  where.spriteSequences = static_cast<std::int64_t>(out.size());
  Append(out, SpriteSequenceSection());
  where.end = static_cast<std::int64_t>(out.size());
  Append(out, trailer_);
  // Cuts but does not pad: a limit at or above the built size changes nothing. The section offsets
  // and end keep their values from before the cut, so they may lie past fileLength.
  if (truncateTo_ && *truncateTo_ < static_cast<std::int64_t>(out.size())) {
    out.resize(static_cast<std::size_t>(*truncateTo_));
  }
  where.fileLength = static_cast<std::int64_t>(out.size());
  if (layout) *layout = where;
  return out;
}

ListLayout ListBuilder::Layout() const {
  ListLayout where;
  // Builds all the bytes and drops them, so the offsets come from the same code that writes the
  // file.
  Build(&where);
  return where;
}

ListLayout ListBuilder::WriteTo(const std::string& path) const {
  ListLayout where;
  const std::vector<std::uint8_t> bytes = Build(&where);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
  return where;
}

}  // namespace pixwright
