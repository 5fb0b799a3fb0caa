// Makes the demo files in OUTDIR: demo.bmp (four numbered 256 x 256 tiles), demo.sk2 (a
// version-2 level whose texture tables describe those shapes) and demo.skt (the list made from
// that level, the way "New List" makes one).

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoBitmap.h"
#include "core/RowTable.h"
#include "core/TableCatalogue.h"
#include "core/TextureListDocument.h"
#include "level/ImportFromLevel.h"
#include "listfile/C_ListInfo.h"
#include "support/model/LevelBuilder.h"

namespace {

using pixwright::LevelBuilder;
using pixwright::demo::DemoBitmap;
using pixwright::demo::Rgb;

constexpr int kTiles = 4;

struct Shape {
  int tile, x1, y1, x2, y2;
  bool triangle;
};

// Object textures: four per tile on tiles 0 to 2, two on the lower half of tile 3.
std::vector<Shape> ObjectShapes() {
  std::vector<Shape> shapes;
  for (int t = 0; t < 3; ++t) {
    shapes.push_back({t, 8, 8, 119, 119, false});
    shapes.push_back({t, 136, 8, 247, 119, t == 1});
    shapes.push_back({t, 8, 136, 119, 247, t == 2});
    shapes.push_back({t, 136, 136, 247, 247, t != 0});
  }
  shapes.push_back({3, 8, 136, 119, 247, false});
  shapes.push_back({3, 136, 136, 247, 247, true});
  return shapes;
}

// Sprites: a row of four 56 x 56 boxes twice, on the upper half of tile 3.
std::vector<Shape> SpriteShapes() {
  std::vector<Shape> shapes;
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 4; ++col) {
      const int x = 8 + 64 * col;
      const int y = 8 + 64 * row;
      shapes.push_back({3, x, y, x + 55, y + 55, false});
    }
  }
  return shapes;
}

LevelBuilder::ObjectTexture Encode(const Shape& s) {
  // Corner 1 is the upper left one and the corners run clockwise; each coordinate carries 1
  // on the low side and 255 on the high side. A triangle leaves corner 4 at zero.
  LevelBuilder::ObjectTexture t;
  t.tile = static_cast<std::int16_t>(s.tile);
  const int xs[4] = {s.x1, s.x2, s.x2, s.x1};
  const int ys[4] = {s.y1, s.y1, s.y2, s.y2};
  const int corners = s.triangle ? 3 : 4;
  for (int k = 0; k < corners; ++k) {
    t.corners[k][0] = xs[k] == s.x1 ? 1 : 255;
    t.corners[k][1] = static_cast<std::uint8_t>(xs[k]);
    t.corners[k][2] = ys[k] == s.y1 ? 1 : 255;
    t.corners[k][3] = static_cast<std::uint8_t>(ys[k]);
  }
  return t;
}

DemoBitmap DrawTiles(const std::vector<Shape>& objects, const std::vector<Shape>& sprites) {
  DemoBitmap bmp(256, 256 * kTiles, Rgb{});
  const Rgb backgrounds[kTiles] = {{40, 52, 84}, {52, 76, 48}, {84, 48, 52}, {64, 56, 88}};
  const Rgb fills[kTiles] = {{120, 160, 230}, {140, 210, 120}, {235, 140, 130}, {200, 170, 240}};
  const Rgb edge{250, 250, 250};
  const Rgb ink{20, 20, 20};
  for (int t = 0; t < kTiles; ++t) {
    bmp.FillRect(0, 256 * t, 255, 256 * t + 255, backgrounds[t]);
    // The tile number, small, in the middle where no shape is.
    bmp.DrawNumber(t, 128, 256 * t + 128, 2, edge);
  }
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Shape& s = objects[i];
    const int top = 256 * s.tile;
    if (s.triangle) {
      bmp.FillUpperRightTriangle(s.x1, top + s.y1, s.x2, top + s.y2, fills[s.tile], edge);
      bmp.DrawNumber(static_cast<int>(i), s.x1 + (s.x2 - s.x1) * 2 / 3,
                     top + s.y1 + (s.y2 - s.y1) / 3, 4, ink);
    } else {
      bmp.FillRect(s.x1, top + s.y1, s.x2, top + s.y2, fills[s.tile]);
      bmp.FrameRect(s.x1, top + s.y1, s.x2, top + s.y2, edge);
      bmp.DrawNumber(static_cast<int>(i), (s.x1 + s.x2) / 2, top + (s.y1 + s.y2) / 2, 5, ink);
    }
  }
  const Rgb spriteFill{250, 220, 110};
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const Shape& s = sprites[i];
    const int top = 256 * s.tile;
    bmp.FillRect(s.x1, top + s.y1, s.x2, top + s.y2, spriteFill);
    bmp.FrameRect(s.x1, top + s.y1, s.x2, top + s.y2, ink);
    bmp.DrawNumber(static_cast<int>(i), (s.x1 + s.x2) / 2, top + (s.y1 + s.y2) / 2, 3, ink);
  }
  return bmp;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "make-demo: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: make-demo OUTDIR");
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path out = fs::absolute(argv[1], ec);
  if (ec) return Fail(std::string("bad folder: ") + argv[1]);
  fs::create_directories(out, ec);
  const std::string bmpPath = (out / "demo.bmp").string();
  const std::string levelPath = (out / "demo.sk2").string();
  const std::string listPath = (out / "demo.skt").string();

  const std::vector<Shape> objects = ObjectShapes();
  const std::vector<Shape> sprites = SpriteShapes();
  if (!DrawTiles(objects, sprites).WriteBmp(bmpPath)) return Fail("cannot write " + bmpPath);

  std::vector<LevelBuilder::ObjectTexture> objectRecords;
  for (const Shape& s : objects) objectRecords.push_back(Encode(s));
  std::vector<LevelBuilder::SpriteTexture> spriteRecords;
  for (const Shape& s : sprites) {
    LevelBuilder::SpriteTexture r;
    r.tile = static_cast<std::int16_t>(s.tile);
    r.x = static_cast<std::uint8_t>(s.x1);
    r.y = static_cast<std::uint8_t>(s.y1);
    r.width = static_cast<std::int16_t>((s.x2 - s.x1) * 256 + 255);
    r.height = static_cast<std::int16_t>((s.y2 - s.y1) * 256 + 255);
    r.left = -28;
    r.top = -56;
    r.right = 28;
    r.bottom = 0;
    spriteRecords.push_back(r);
  }
  // Two objects: one with the first five sprites, one with the other three.
  const std::vector<LevelBuilder::SpriteSequence> sequences = {{10, -5, 0}, {20, -3, 5}};
  // The same corner of each tile one after the other, and a pair on the last tile.
  const std::vector<std::vector<std::int16_t>> groups = {{0, 4, 8}, {3, 7, 11}, {12, 13}};

  LevelBuilder level(pixwright::kVersion2);
  level.SetTileCount(kTiles)
      .AddRoom()
      .SetObjectTextures(objectRecords)
      .SetSpriteTextures(spriteRecords)
      .SetSpriteSequences(sequences)
      .SetAnimatedTextureGroups(groups);
  if (!level.WriteFile(levelPath)) return Fail("cannot write " + levelPath);

  // The list, made the way "New List" makes one from a level.
  pixwright::TextureListDocument document;
  auto objectsList = pixwright::MakeCatalogueTable("lsvObjects");
  auto availList = pixwright::MakeCatalogueTable("lsvAvailTextures");
  auto spriteIndex = pixwright::MakeCatalogueTable("lsvSpriteIndex");
  const pixwright::ImportResult imported =
      pixwright::ImportFromLevel(levelPath, document, *objectsList, *availList, *spriteIndex);
  if (!imported.success) return Fail("import of " + levelPath + " failed: " + imported.error);
  pixwright::C_ListInfo list;
  list.Init(listPath, levelPath, bmpPath, document);
  if (list.PutAllListContents() != pixwright::C_ListInfo::kOk) return Fail(list.LastError());
  std::printf("make-demo: %s, %s, %s (%d textures, %d sprites, %d animations, %d sequences)\n",
              bmpPath.c_str(), levelPath.c_str(), listPath.c_str(), document.Textures().Count(),
              document.Sprites().Count(), document.Anims().Count(), document.Sequences().Count());
  return 0;
}
