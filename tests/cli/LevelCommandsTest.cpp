/*
 * Runs the info, extract and insert commands on a small level built afresh for each test. The
 * fixture writes the level through LevelBuilder, and the tests compare exit codes, the two output
 * streams and the files left in the folder with what the builder reports about its own layout and
 * bytes. The expected sizes follow from the tables that SetUp fills, so a change there has to be
 * carried into the numbers in the tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CliTest.h"
#include "core/TextureListDocument.h"
#include "listfile/C_ListInfo.h"
#include "support/model/LevelBuilder.h"
#include "support/model/ListBuilder.h"

namespace pixwright {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class LevelCommandsTest : public CliTest {
 protected:
  LevelCommandsTest() : CliTest("pw-cli-level-") {}

  void SetUp() override {
    // Creates dir_, which Path needs on the next line.
    CliTest::SetUp();
    level_ = Path("level.sk2");
    builder_.SetPatternFill(true).SetTileCount(1).AddRoom();
    // Three records of 20 bytes give the 60 that the info test expects. Only the last one is
    // changed, so the records are not all alike.
    std::vector<LevelBuilder::ObjectTexture> textures(3);
    textures[2].tile = 1;
    textures[2].corners[0][1] = 77;
    builder_.SetObjectTextures(textures);
    const LevelBuilder::SpriteTexture sprite{0, 1, 2, 3, 4, 5, 6, 7, 8};
    builder_.SetSpriteTextures(std::span(&sprite, 1));
    const LevelBuilder::SpriteSequence sequence{9, -1, 0};
    builder_.SetSpriteSequences(std::span(&sequence, 1));
    // Stored as five words: one group, its length less one, and three texture numbers. The info
    // test expects that 5.
    builder_.SetAnimatedTextureGroups({{0, 1, 2}});
    ASSERT_TRUE(builder_.WriteFile(level_));
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // A file that cannot be opened reads as empty.
  static std::vector<std::uint8_t> Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before a test compares them.
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string level_;
  LevelBuilder builder_{kVersion3};
};

TEST_F(LevelCommandsTest, InfoPrintsTheWalkersPropertiesAsOneObject) {
  ASSERT_EQ(Run({"info", level_}), 0) << err_.str();
  const Json j = Json::parse(out_.str());
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  // ordered_json keeps the keys as they were printed, so this checks their order as well as their
  // names.
  EXPECT_EQ(keys, (std::vector<std::string>{"Kind",
                                            "Version",
                                            "VersionString",
                                            "TypeLevel",
                                            "OffsetObjectTexture",
                                            "NumberObjectTexture",
                                            "SizeObjectTexture",
                                            "OffsetSpriteTexture",
                                            "NumberSpriteTexture",
                                            "SizeSpriteTexture",
                                            "OffsetSpriteSequence",
                                            "NumberSpriteSequence",
                                            "SizeSpriteSequence",
                                            "OffsetAnimatedTexture",
                                            "NumberAnimatedTexture",
                                            "SizeAnimatedTexture",
                                            "OffsetCameras",
                                            "OffsetItems",
                                            "WalkComplete",
                                            "StopReason"}));
  const auto layout = builder_.GetLayout();
  EXPECT_EQ(j["Kind"], "level");
  EXPECT_EQ(j["Version"], kVersion3);
  EXPECT_EQ(j["VersionString"], "FF180038");
  EXPECT_EQ(j["OffsetObjectTexture"], layout.offsetObjectTexture);
  // Three object textures of 20 bytes each; the four-byte count in front is not included.
  EXPECT_EQ(j["SizeObjectTexture"], 60);
  EXPECT_EQ(j["OffsetItems"], layout.offsetItems);
  // Counts 16-bit words, not groups: 1 + 1 + 3 for the single group of three textures.
  EXPECT_EQ(j["NumberAnimatedTexture"], 5);
  EXPECT_EQ(j["WalkComplete"], true);
}

// The copy has a list's extension but a level's content, and --level makes info read it as a
// level. The second half checks that a missing file is named on the error stream and leaves
// standard output empty.
TEST_F(LevelCommandsTest, InfoTakesAnyNameAsALevelUnlessTold) {
  fs::copy_file(level_, Path("level.skt"));
  ASSERT_EQ(Run({"info", "--level", Path("level.skt")}), 0) << err_.str();
  EXPECT_EQ(Json::parse(out_.str())["Kind"], "level");
  EXPECT_NE(Run({"info", Path("missing.sk2")}), 0);
  ExpectOneLine(err_, "missing.sk2");
  EXPECT_EQ(out_.str(), "");
}

// Extracts a list, reads it back through C_ListInfo, then compares raw blocks of the two files.
// Each side uses its own offsets, since a section may sit at a different place in the list than in
// the level.
TEST_F(LevelCommandsTest, ExtractWritesAListThatReadsBackTheLevelsTables) {
  const std::string list = Path("new.skt");
  ASSERT_EQ(Run({"extract", level_, "--bitmap", "tiles.bmp", "-o", list}), 0) << err_.str();
  ExpectOneLine(out_, "new.skt");
  EXPECT_EQ(err_.str(), "");

  C_ListInfo info;
  ASSERT_EQ(info.InitForInsert(list), C_ListInfo::kOk);
  EXPECT_EQ(info.Version(), kVersion3);
  EXPECT_EQ(info.LevelFileName(), level_);
  EXPECT_EQ(info.BitMapName(), "tiles.bmp");
  // The list's blocks are the level's own, byte for byte.
  const auto listBytes = Read(list);
  const auto levelBytes = Read(level_);
  const auto layout = builder_.GetLayout();
  // The range from + n must lie inside b, as the iterators are not checked.
  const auto block = [](const std::vector<std::uint8_t>& b, std::int64_t from, std::int64_t n) {
    return std::vector<std::uint8_t>(b.begin() + from, b.begin() + from + n);
  };
  // The four-byte count and three records of 20 bytes: 4 + 60 = 64.
  EXPECT_EQ(block(listBytes, info.OffsetObjectTexture(), 64),
            block(levelBytes, layout.offsetObjectTexture, 64));
  // The four-byte count and five 16-bit words: 4 + 10 = 14.
  EXPECT_EQ(block(listBytes, info.OffsetAnimatedTexture(), 14),
            block(levelBytes, layout.offsetAnimatedTexture, 14));
  // The end that the reader works out matches the file's size, so no bytes trail the last section.
  EXPECT_EQ(static_cast<std::size_t>(info.Offset_EOF()), listBytes.size());
}

// Covers two refusals with exit code 1: a level of kVersion1, which must leave no list behind, and
// an output path that is the level itself, which must keep its bytes.
TEST_F(LevelCommandsTest, ExtractFromALevelThatCannotBeImportedWritesNothing) {
  LevelBuilder(kVersion1).WriteFile(Path("old.phd"));
  EXPECT_EQ(Run({"extract", Path("old.phd"), "--bitmap", "t.bmp", "-o", Path("new.skt")}), 1);
  ExpectOneLine(err_, "old.phd");
  EXPECT_FALSE(fs::exists(Path("new.skt")));
  EXPECT_EQ(Run({"extract", level_, "--bitmap", "t.bmp", "-o", level_}), 1);
  EXPECT_EQ(Read(level_), builder_.Bytes());
}

// With no level argument, insert takes the level named in the list and writes templevel.sk2 in the
// same folder. The printed size is compared with the real file.
TEST_F(LevelCommandsTest, InsertIntoTheListsOwnLevelWritesTempLevelBesideIt) {
  ListBuilder list;
  list.Version(kVersion3).LevelFileName(level_).AddObjectTexture({}).AddAnimGroup({0});
  list.AddSpriteTexture({}).AddSpriteSequence({1, -1, 0});
  list.WriteTo(Path("mine.skt"));
  ASSERT_EQ(Run({"insert", Path("mine.skt")}), 0) << err_.str();
  ExpectOneLine(out_, Path("templevel.sk2"));
  EXPECT_EQ(err_.str(), "");
  const auto written = Read(Path("templevel.sk2"));
  EXPECT_NE(out_.str().find(std::to_string(written.size()) + " bytes"), std::string::npos);

  // Naming the same level outright and choosing the output with -o must give identical bytes.
  ASSERT_EQ(Run({"insert", Path("mine.skt"), level_, "-o", Path("other.sk2")}), 0);
  EXPECT_EQ(Read(Path("other.sk2")), written);
}

// The list has version kVersion2 and names no level, so the same file serves for two refusals:
// against the kVersion3 level the versions clash, and without a level argument there is nothing to
// insert into. The other two cases each name a file that does not exist. Each case has its own
// exit code.
TEST_F(LevelCommandsTest, InsertReportsEachRefusalOnOneLine) {
  ListBuilder v2;
  v2.Version(kVersion2).AddObjectTexture({}).AddAnimGroup({0}).AddSpriteTexture({});
  v2.AddSpriteSequence({1, -1, 0}).WriteTo(Path("v2.skt"));
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  for (const Case& c : {Case{{"insert", Path("v2.skt"), level_}, 3, "FF180038"},
                        Case{{"insert", Path("v2.skt")}, 4, "names no level"},
                        Case{{"insert", Path("none.skt"), level_}, 5, "none.skt"},
                        Case{{"insert", Path("v2.skt"), Path("gone.sk2")}, 1, "gone.sk2"}}) {
    EXPECT_EQ(Run(c.args), c.code) << err_.str();
    EXPECT_EQ(out_.str(), "");
    ExpectOneLine(err_, c.says);
  }
  // Only the two input files remain, so no refusal left a partly written level behind.
  EXPECT_EQ(Files(), (std::vector<std::string>{"level.sk2", "v2.skt"}));
}

}  // namespace
}  // namespace pixwright
