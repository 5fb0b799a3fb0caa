/*
 * Checks the walker that goes through a level file and records where its tables start. The tests
 * build level bytes, from zeros or with LevelBuilder, store them in a LevelTestFolder and pass the
 * path to Walk, which runs Init on a fresh C_LevelInfo. The offsets are then gathered into an
 * Offsets value and compared with fixed numbers or with the builder's own layout. A walk that
 * cannot finish has to say so through WalkComplete and StopReason, and leaves 0 for the offsets it
 * did not record.
 */
#include "level/C_LevelInfo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/DigitStrings.h"
#include "core/TextureListDocument.h"
#include "level/LevelTestFolder.h"
#include "support/model/LevelBuilder.h"

namespace pixwright {
namespace {

using Block = LevelBuilder::Block;

// The members are filled by position, so both OffsetsOf overloads and the expected lists below
// must keep this order. It is the order of a version 2 file; version 3 stores the tables
// differently.
struct Offsets {
  std::int32_t objectTexture, spriteTexture, spriteSequence, cameras, animatedTexture, items;
};

Offsets OffsetsOf(const C_LevelInfo& l) {
  return {l.OffsetObjectTexture(), l.OffsetSpriteTexture(),   l.OffsetSpriteSequence(),
          l.OffsetCameras(),       l.OffsetAnimatedTexture(), l.OffsetItems()};
}

Offsets OffsetsOf(const LevelBuilder::Layout& l) {
  // Braces refuse an implicit narrowing from 64 to 32 bits, so each layout offset is cast by hand.
  auto n = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
  return {n(l.offsetObjectTexture), n(l.offsetSpriteTexture),   n(l.offsetSpriteSequence),
          n(l.offsetCameras),       n(l.offsetAnimatedTexture), n(l.offsetItems)};
}

bool operator==(const Offsets& a, const Offsets& b) {
  return a.objectTexture == b.objectTexture && a.spriteTexture == b.spriteTexture &&
         a.spriteSequence == b.spriteSequence && a.cameras == b.cameras &&
         a.animatedTexture == b.animatedTexture && a.items == b.items;
}

void PrintTo(const Offsets& o, std::ostream* os) {
  *os << "{obj " << o.objectTexture << ", spr " << o.spriteTexture << ", seq " << o.spriteSequence
      << ", cam " << o.cameras << ", anim " << o.animatedTexture << ", items " << o.items << "}";
}

// Writes the low width bytes of v, lowest first: v = 1 with width 2 gives 01 00. The vector is not
// grown, so at + width must lie inside it, and width may be at most 4 because v has 32 bits.
void PutLe(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int width) {
  for (int i = 0; i < width; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// 20000 zero bytes but the version field: the file the examples start from.
std::vector<std::uint8_t> ZeroLevel(std::int32_t version) {
  std::vector<std::uint8_t> b(20000, 0);
  PutLe(b, 0, static_cast<std::uint32_t>(version), 4);
  return b;
}

C_LevelInfo Walk(const std::string& path) {
  C_LevelInfo level;
  level.Init(path);
  return level;
}

struct ZeroCase {
  const char* name;
  std::int32_t version;
  bool oneRoom;
  Offsets expected;
};

class ZeroFilledLevel : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(ZeroFilledLevel, RecordsTheOffsetsOfEveryTable) {
  LevelTestFolder dir;
  const ZeroCase& c = GetParam();
  auto bytes = ZeroLevel(c.version);
  // One room of 1 by 1 sectors. Everything behind the room moves by its size: 48 bytes in version
  // 2 (1850 to 1898) and 49 in version 3 (1878 to 1927).
  if (c.oneRoom) {
    PutLe(bytes, 1804, 1, 2);               // room count
    PutLe(bytes, 1806 + 16 + 4 + 2, 1, 2);  // Z
    PutLe(bytes, 1806 + 16 + 4 + 4, 1, 2);  // X
  }
  const C_LevelInfo level = Walk(dir.Put("level.sk2", bytes));
  EXPECT_EQ(level.Version(), c.version);
  EXPECT_EQ(level.VersionString(), VersionText(c.version));
  EXPECT_EQ(OffsetsOf(level), c.expected);
  // Without records the tables still have offsets, since their count fields are there.
  for (std::int32_t v :
       {level.NumberObjectTexture(), level.SizeObjectTexture(), level.NumberSpriteTexture(),
        level.SizeSpriteTexture(), level.NumberSpriteSequence(), level.SizeSpriteSequence(),
        level.NumberAnimatedTexture(), level.SizeAnimatedTexture()}) {
    EXPECT_EQ(v, 0);
  }
  EXPECT_EQ(level.TypeLevel(), 0);
  EXPECT_TRUE(level.WalkComplete()) << level.StopReason();
  EXPECT_EQ(level.StopReason(), "");
}

// An empty table is just its 4-byte count, so the table behind it starts 4 bytes later. Version 2
// has the object textures first, at 1850; version 3 has them after the animated textures, at 1874
// + 4 = 1878. The items follow at 1882 in both.
INSTANTIATE_TEST_SUITE_P(
    Walker, ZeroFilledLevel,
    ::testing::Values(ZeroCase{"v2", kVersion2, false, {1850, 1854, 1858, 1862, 1878, 1882}},
                      ZeroCase{"v3", kVersion3, false, {1878, 1850, 1854, 1858, 1874, 1882}},
                      ZeroCase{"v2OneRoom", kVersion2, true, {1898, 1902, 1906, 1910, 1926, 1930}},
                      ZeroCase{"v3OneRoom", kVersion3, true, {1927, 1899, 1903, 1907, 1923, 1931}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Walker, TableSizesAreCountTimesRecordSize) {
  LevelTestFolder dir;
  LevelBuilder b(kVersion2);
  // The record sizes follow from the numbers: 60 / 3 = 20 bytes for an object texture, 14 / 7 = 2
  // for an animated texture word, 32 / 2 = 16 for a sprite texture and 40 / 5 = 8 for a sprite
  // sequence.
  b.SetObjectTexturesRaw(3, std::vector<std::uint8_t>(60, 1));
  b.SetAnimatedTexturesRaw(7, std::vector<std::uint8_t>(14, 2));
  b.SetSpriteTexturesRaw(2, std::vector<std::uint8_t>(32, 3));
  b.SetSpriteSequencesRaw(5, std::vector<std::uint8_t>(40, 4));
  const C_LevelInfo level = Walk(dir.Put("level.sk2", b.Bytes()));
  EXPECT_EQ(level.NumberObjectTexture(), 3);
  EXPECT_EQ(level.SizeObjectTexture(), 60);
  EXPECT_EQ(level.NumberAnimatedTexture(), 7);
  EXPECT_EQ(level.SizeAnimatedTexture(), 14);
  EXPECT_EQ(level.SizeSpriteTexture(), 32);
  EXPECT_EQ(level.NumberSpriteSequence(), 5);
  EXPECT_EQ(level.SizeSpriteSequence(), 40);
  // An offset points at the count field, not at the first record: hence the 4 before the 60 bytes
  // of records.
  EXPECT_EQ(level.OffsetSpriteTexture(), level.OffsetObjectTexture() + 4 + 60);
  EXPECT_TRUE(level.WalkComplete()) << level.StopReason();
}

// Levels with tiles, rooms of every kind and counts in every block: the walker finds the
// tables where the builder put them, in both versions.
TEST(Walker, FindsTheTablesOfBuiltLevels) {
  LevelTestFolder dir;
  for (std::int32_t version : {kVersion2, kVersion3}) {
    SCOPED_TRACE(VersionText(version));
    LevelBuilder b(version);
    b.SetPatternFill(true).SetTileCount(2);
    // The last room holds 1023 portals, 1365 lights and 1638 static meshes, each one below the
    // count at which WalkerLimits expects a stop.
    b.AddRoom({3, 2, 4, 5, 1, 2}).AddRoom().AddRoom({0, 1023, 1, 1, 1365, 1638});
    // Gives each block a different count, from 1 up; equal counts could hide record sizes swapped
    // between two blocks.
    std::uint32_t n = 1;
    for (int i = 0; i < static_cast<int>(Block::kCount); ++i) {
      b.SetCount(static_cast<Block>(i), n++);
    }
    // Has to come after the loop, which would overwrite these two counts.
    b.SetCount(Block::CinematicFrames, 2047).SetCount(Block::SoundDetails, 4095);
    b.SetObjectTexturesRaw(4, std::vector<std::uint8_t>(80, 9));
    b.SetAnimatedTextureGroups({{1, 2}, {3}});
    const auto path = dir.Put("level.sk2", b.Bytes());
    const auto layout = b.GetLayout();
    const C_LevelInfo level = Walk(path);
    EXPECT_TRUE(level.WalkComplete()) << level.StopReason();
    EXPECT_EQ(OffsetsOf(level), OffsetsOf(layout));
    // One word for the number of groups, then a length word and the members of each: 1 + (1 + 2) +
    // (1 + 1) = 6.
    EXPECT_EQ(level.NumberAnimatedTexture(), 6);
    EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(layout.end));
  }
}

struct LimitCase {
  const char* name;
  LevelBuilder::Room room;
  Block block;
  std::uint32_t count;
  const char* where;  // the block the stop reason names
};

class WalkerLimits : public ::testing::TestWithParam<LimitCase> {};

// One past each 16-bit limit stops the walk where it happens; the tables stay unrecorded.
TEST_P(WalkerLimits, StopTheWalkWithAReason) {
  LevelTestFolder dir;
  const LimitCase& c = GetParam();
  for (std::int32_t version : {kVersion2, kVersion3}) {
    LevelBuilder b(version);
    b.AddRoom(c.room);
    b.SetCountOnly(c.block, c.count);
    b.SetObjectTexturesRaw(1, std::vector<std::uint8_t>(20));
    const C_LevelInfo level = Walk(dir.Put("level.sk2", b.Bytes()));
    EXPECT_EQ(level.Version(), version);
    EXPECT_FALSE(level.WalkComplete());
    EXPECT_NE(level.StopReason().find(c.where), std::string::npos) << level.StopReason();
    EXPECT_NE(level.StopReason().find("level.sk2"), std::string::npos);
    // In these cases the walk stops at the rooms or the floor data, before the tables, so no
    // offset may be set. The other blocks are not held to this.
    if (c.block == Block::FloorData) {
      EXPECT_EQ(OffsetsOf(level), (Offsets{0, 0, 0, 0, 0, 0}));
    }
  }
}

// 64 by 64 gives 4096 sectors. 4096 sound details of 8 bytes take 32768 bytes, one more than a
// signed 16-bit number can hold. 0x80000000 is negative when read as a signed 32-bit count.
INSTANTIATE_TEST_SUITE_P(
    Walker, WalkerLimits,
    ::testing::Values(
        LimitCase{"sectors4096", {0, 0, 64, 64, 0, 0}, Block::FloorData, 0, "sectors"},
        LimitCase{"portals1024", {0, 1024, 1, 1, 0, 0}, Block::FloorData, 0, "portals"},
        LimitCase{"lights1366", {0, 0, 1, 1, 1366, 0}, Block::FloorData, 0, "lights"},
        LimitCase{"statics1639", {0, 0, 1, 1, 0, 1639}, Block::FloorData, 0, "static mesh"},
        LimitCase{"negativeFloor", {}, Block::FloorData, 0x80000000u, "floor data"},
        LimitCase{"frames2048", {}, Block::CinematicFrames, 2048, "cinematic frames"},
        LimitCase{"details4096", {}, Block::SoundDetails, 4096, "sound details"},
        LimitCase{"hugeMeshData", {}, Block::MeshData, 0x40000000u, "mesh data"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Walker, OnlyTheLowHalfOfTheSoundDetailCountIsRead) {
  LevelTestFolder dir;
  LevelBuilder b(kVersion2);
  b.SetCount(Block::SoundDetails, 0x00010000u);  // low half 0: no records follow
  auto bytes = b.Bytes();
  // 65536 records of 8 bytes are 524288 bytes; cutting them leaves the length of a level without
  // sound details. A walker using all 32 bits of the count would run past the end and not
  // complete.
  bytes.resize(bytes.size() - 8 * 0x10000);
  const C_LevelInfo level = Walk(dir.Put("level.sk2", bytes));
  EXPECT_TRUE(level.WalkComplete()) << level.StopReason();
}

// Cutting a level anywhere never crashes the walk: it stops with a reason, and whatever it
// recorded is what the whole file holds.
TEST(Walker, TruncatedFilesStopTheWalk) {
  LevelTestFolder dir;
  for (std::int32_t version : {kVersion2, kVersion3}) {
    LevelBuilder b(version);
    b.AddRoom({1, 1, 2, 2, 1, 1}).SetCount(Block::Items, 2).SetCount(Block::Boxes, 3);
    b.SetObjectTexturesRaw(2, std::vector<std::uint8_t>(40, 5));
    b.SetSpriteTexturesRaw(1, std::vector<std::uint8_t>(16, 6));
    b.SetAnimatedTexturesRaw(1, {0, 0});
    const auto full = b.Bytes();
    const Offsets whole = OffsetsOf(b.GetLayout());
    const std::string path = dir.Path("cut.sk2");
    // Starts at 1, as the empty file has a test of its own, and stays below the full size, which
    // would complete. Steps of 11 put the cuts at changing places within 2- and 4-byte fields.
    for (std::size_t cut = 1; cut < full.size(); cut += 11) {
      dir.Put("cut.sk2", std::vector<std::uint8_t>(
                             full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
      const C_LevelInfo level = Walk(path);
      ASSERT_FALSE(level.WalkComplete()) << cut;
      ASSERT_FALSE(level.StopReason().empty()) << cut;
      const Offsets got = OffsetsOf(level);
      for (auto [seen, real] : {std::pair{got.objectTexture, whole.objectTexture},
                                {got.spriteTexture, whole.spriteTexture},
                                {got.spriteSequence, whole.spriteSequence},
                                {got.cameras, whole.cameras},
                                {got.animatedTexture, whole.animatedTexture},
                                {got.items, whole.items}}) {
        // 0 means not recorded; a recorded offset must not depend on how much of the file follows
        // it.
        ASSERT_TRUE(seen == 0 || seen == real)
            << "cut at " << cut << ": " << seen << " vs " << real << " " << level.StopReason();
      }
    }
  }
}

TEST(Walker, AFileCutInsideTheLastBlockIsNotComplete) {
  LevelTestFolder dir;
  LevelBuilder b(kVersion2);
  b.SetCount(Block::SampleIndices, 10);
  auto bytes = b.Bytes();
  bytes.pop_back();
  const C_LevelInfo level = Walk(dir.Put("level.sk2", bytes));
  EXPECT_FALSE(level.WalkComplete());
  EXPECT_NE(level.StopReason().find("beyond the end of the file"), std::string::npos);
  EXPECT_EQ(level.OffsetItems(), b.GetLayout().offsetItems);  // what came before stays
}

TEST(Walker, OtherVersionsAreRecognisedButNotWalked) {
  LevelTestFolder dir;
  struct Case {
    std::int32_t version;
    const char* text;
  };
  for (const Case c : {Case{kVersion1, "00000020"}, Case{0x12345678, "12345678"}}) {
    // The file is 20000 bytes long, so the stop has to come from the version and not from a short
    // file.
    const C_LevelInfo level = Walk(dir.Put("level.phd", ZeroLevel(c.version)));
    EXPECT_EQ(level.VersionString(), c.text);
    EXPECT_EQ(OffsetsOf(level), (Offsets{0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(level.WalkComplete());
    EXPECT_NE(level.StopReason().find(c.text), std::string::npos);
  }
}

TEST(Walker, MissingEmptyAndUnnamedFilesRecordNothing) {
  LevelTestFolder dir;
  const std::string missing = dir.Path("missing.sk2");
  for (const std::string& name : {missing, dir.Put("empty.sk2", {}), std::string()}) {
    const C_LevelInfo level = Walk(name);
    EXPECT_EQ(level.Version(), 0);
    EXPECT_EQ(level.VersionString(), "");
    EXPECT_EQ(OffsetsOf(level), (Offsets{0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(level.WalkComplete());
    EXPECT_FALSE(level.StopReason().empty());
  }
  // Looking for a level must not create the file.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace pixwright
