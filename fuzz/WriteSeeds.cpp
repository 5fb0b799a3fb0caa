// Writes the seed corpus of the fuzz targets: small levels of both versions, lists, and
// list-and-level pairs for insertion.
//   fuzz-seeds DIR   (makes DIR/fuzz_list_reader, DIR/fuzz_level_walker, DIR/fuzz_insertion)

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/model/LevelBuilder.h"
#include "support/model/ListBuilder.h"

namespace {

using pixwright::LevelBuilder;
using pixwright::ListBuilder;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

constexpr std::int32_t kV2 = 0x2D;
// The constant is too large for a signed 32-bit integer; the cast keeps its bits and yields a
// negative number.
constexpr std::int32_t kV3 = static_cast<std::int32_t>(0xFF180038u);

void Put(const fs::path& path, const Bytes& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Variant 0 adds no rooms and has one object texture; variant 1 adds two rooms, some counts and 1
// + 1 * 3 = 4 textures, with tiles 0 to 3.
LevelBuilder Level(std::int32_t version, int variant) {
  LevelBuilder b(version);
  if (variant > 0) {
    b.AddRoom({2, 1, 2, 2, 1, 1}).AddRoom();
    b.SetCount(LevelBuilder::Block::Items, 2).SetCount(LevelBuilder::Block::Boxes, 1);
  }
  std::vector<LevelBuilder::ObjectTexture> t(static_cast<std::size_t>(1 + variant * 3));
  for (std::size_t i = 0; i < t.size(); ++i) t[i].tile = static_cast<std::int16_t>(i);
  b.SetObjectTextures(t);
  const LevelBuilder::SpriteTexture s{0, 1, 2, 3, 4, -5, -6, 7, 8};
  // The setter takes a span, so the single record is passed as a span of length one.
  b.SetSpriteTextures(std::span(&s, 1));
  const LevelBuilder::SpriteSequence q{1, -1, 0};
  b.SetSpriteSequences(std::span(&q, 1));
  b.SetAnimatedTextureGroups({{0, 1}});
  return b;
}

ListBuilder List(std::int32_t version, int variant) {
  ListBuilder l;
  l.Version(version).BitMapName("tiles.bmp").LevelFileName(variant ? "C:\\sk\\level.sk2" : "");
  // The bound is inclusive: variant 0 gives one texture, variant 1 gives three.
  for (int i = 0; i <= variant * 2; ++i) {
    pixwright::ObjectTextureRecord r;
    r.tile = static_cast<std::int16_t>(i);
    // Only the first two corners are filled in; the others keep the record's defaults.
    r.corners[0] = {1, 0, 1, 0};
    r.corners[1] = {255, 63, 1, 0};
    l.AddObjectTexture(r);
  }
  l.AddAnimGroup({0, 1}).AddSpriteTexture({0, 1, 2, 3, 4, -5, -6, 7, 8});
  l.AddSpriteSequence({5, -1, 0});
  return l;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz-seeds DIR\n");
    return 2;
  }
  const fs::path root = argv[1];
  for (const char* target : {"fuzz_list_reader", "fuzz_level_walker", "fuzz_insertion"}) {
    // An output stream does not create missing folders, so they must exist before the first Put.
    // Folders that are already there are accepted.
    fs::create_directories(root / target);
  }
  int n = 0;
  for (std::int32_t version : {kV2, kV3}) {
    for (int variant : {0, 1}) {
      const Bytes level = Level(version, variant).Bytes();
      const Bytes list = List(version, variant).Build();
      // Two versions times two variants give the stems 0 to 3, and the three seeds made from one
      // combination share a stem.
      const std::string stem = std::to_string(n++);
      Put(root / "fuzz_level_walker" / (stem + ".sk2"), level);
      Put(root / "fuzz_list_reader" / (stem + ".skt"), list);
      // Length prefix, low byte first, as fuzz::Split reads it: a list of 0x0123 bytes starts with
      // 0x23, 0x01. Two bytes can only describe lists shorter than 65536 bytes.
      Bytes pair{static_cast<std::uint8_t>(list.size()),
                 static_cast<std::uint8_t>(list.size() >> 8)};
      pair.insert(pair.end(), list.begin(), list.end());
      pair.insert(pair.end(), level.begin(), level.end());
      Put(root / "fuzz_insertion" / (stem + ".bin"), pair);
    }
  }
  // A level with a version other than the two above, given to the walker target alone.
  Put(root / "fuzz_level_walker" / "v1.phd", LevelBuilder(0x20).Bytes());
  return 0;
}
