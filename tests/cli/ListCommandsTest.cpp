/*
 * Runs the info and dump commands on a small list file and checks their JSON, CSV and error
 * output. SetUp writes one list with known records and keeps the layout ListBuilder returns, so
 * offsets are compared with the builder's and cells with the values set here. A test may
 * overwrite, cut or rename that file, since the next one gets a new copy.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CliTest.h"
#include "support/model/ListBuilder.h"

namespace pixwright {
namespace {

using Json = nlohmann::ordered_json;

class ListCommandsTest : public CliTest {
 protected:
  ListCommandsTest() : CliTest("pw-cli-list-") {}

  void SetUp() override {
    CliTest::SetUp();
    list_ = (dir_ / "demo.skt").string();
    ListBuilder b;
    b.Version(static_cast<std::int32_t>(0xFF180038u)).BitMapName("tiles.bmp");
    b.LevelFileName("C:\\levels\\city.sk2");
    ObjectTextureRecord t;
    t.attribute = 2;
    t.tile = 5;
    // Each corner is high X, X, high Y, Y. Mixing 1 and 255 in the high bytes makes a swapped
    // corner or axis show up in the dumps.
    t.corners = {{{1, 10, 1, 20}, {255, 30, 1, 20}, {255, 30, 255, 40}, {1, 10, 255, 40}}};
    b.AddObjectTexture(t).AddObjectTexture({});
    b.AddAnimGroup({0, 1});
    // The two negative values show that these words are read as signed.
    b.AddSpriteTexture({3, 4, 5, 6, 7, -8, -9, 10, 11});
    // The -1 comes out as 1 in the Number column, because the reader flips the sign.
    b.AddSpriteSequence({42, -1, 0});
    layout_ = b.WriteTo(list_);
  }
  // Exactly one line on standard error, nothing on standard output.
  void ExpectOneLineError(const std::string& fragment) {
    // A failed command must not leave partial output where a script would read it as a result.
    EXPECT_EQ(out_.str(), "");
    ExpectOneLine(err_, fragment);
  }

  std::string list_;
  ListLayout layout_;
};

TEST_F(ListCommandsTest, InfoPrintsTheListsPropertiesAsOneObject) {
  ASSERT_EQ(Run({"info", list_}), 0) << err_.str();
  const Json j = Json::parse(out_.str());
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "Kind", "Version", "VersionString", "TypeLevel", "BitMapName",
                      "LevelFileName", "OffsetObjectTexture", "NumberObjectTexture",
                      "SizeObjectTexture", "OffsetAnimatedTexture", "NumberAnimatedTexture",
                      "SizeAnimatedTexture", "OffsetSpriteTexture", "NumberSpriteTexture",
                      "SizeSpriteTexture", "OffsetSpriteSequence", "NumberSpriteSequence",
                      "SizeSpriteSequence", "Offset_EOF"}));
  EXPECT_EQ(j["Kind"], "list");
  // The same 32 bits as FF180038, read as a signed number.
  EXPECT_EQ(j["Version"], -15204296);
  EXPECT_EQ(j["VersionString"], "FF180038");
  EXPECT_EQ(j["BitMapName"], "tiles.bmp");
  EXPECT_EQ(j["LevelFileName"], "C:\\levels\\city.sk2");
  EXPECT_EQ(j["OffsetObjectTexture"], layout_.objectTextures);
  EXPECT_EQ(j["NumberObjectTexture"], 2);
  // Two records of 20 bytes.
  EXPECT_EQ(j["SizeObjectTexture"], 40);
  EXPECT_EQ(j["OffsetAnimatedTexture"], layout_.animatedTextures);
  // Four 16-bit words: one group, its length less one, and textures 0 and 1.
  EXPECT_EQ(j["NumberAnimatedTexture"], 4);
  EXPECT_EQ(j["OffsetSpriteSequence"], layout_.spriteSequences);
  EXPECT_EQ(j["Offset_EOF"], layout_.end);

  // --list reads any name as a list.
  const std::string other = (dir_ / "demo.bin").string();
  std::filesystem::copy_file(list_, other);
  ASSERT_EQ(Run({"info", "--list", other}), 0) << err_.str();
  EXPECT_EQ(Json::parse(out_.str())["Offset_EOF"], layout_.end);
}

// Checks the order of the six tables, then sample rows whose cells follow the column order of each
// table, not the byte order of the file.
TEST_F(ListCommandsTest, DumpJsonHoldsEveryTableInOrder) {
  ASSERT_EQ(Run({"dump", list_}), 0) << err_.str();
  const Json j = Json::parse(out_.str());
  std::vector<std::string> names;
  for (const auto& item : j.items()) names.push_back(item.key());
  EXPECT_EQ(names, (std::vector<std::string>{"lsvTextures", "lsvAnims", "lsvAnimDetails",
                                             "lsvSprites", "lsvSequences", "lsvSequenceDetails"}));
  EXPECT_EQ(j["lsvAnims"]["headers"], (Json{"No", "Number", "First"}));
  // Group 0 has two members and starts with texture 0.
  EXPECT_EQ(j["lsvAnims"]["rows"], (Json::parse(R"([{"key":"A0","cells":["0","2","0"]}])")));
  // The key joins group 0 and position 1 without a separator, while the visible text puts a dash
  // between them.
  EXPECT_EQ(j["lsvAnimDetails"]["rows"][1], (Json::parse(R"({"key":"A01","cells":["0-1","1"]})")));
  // Number, tile 5 and attribute 2 come first, then the X and Y of the four corners, and last
  // their high bytes in the same corner order.
  EXPECT_EQ(j["lsvTextures"]["rows"][0]["cells"],
            (Json{"0", "5", "2", "10", "20", "30", "20", "30", "40", "10", "40", "1", "1", "255",
                  "1", "255", "255", "1", "255"}));
  // Cells are number, Number, First and ObjectID, so the object ID 42 comes last although it is
  // first in the record.
  EXPECT_EQ(j["lsvSequences"]["rows"][0]["cells"], (Json{"0", "1", "0", "42"}));
  // Reading a list adds no sequence details, yet the table is still printed, with an empty array.
  EXPECT_EQ(j["lsvSequenceDetails"]["rows"], Json::array());

  // With --table the output is still an object, now with that one table in it.
  ASSERT_EQ(Run({"dump", list_, "--table", "lsvSprites"}), 0) << err_.str();
  const Json one = Json::parse(out_.str());
  EXPECT_EQ(one.size(), 1u);
  EXPECT_EQ(one["lsvSprites"]["rows"][0]["cells"],
            (Json{"0", "3", "4", "5", "6", "7", "-8", "-9", "10", "11"}));
}

// Without --table the CSV holds the textures. Lines end in CR LF, and the second texture, added
// with default values, gives a row of zeros after its number.
TEST_F(ListCommandsTest, DumpCsvIsOneTableHeadersFirstWithTexturesByDefault) {
  ASSERT_EQ(Run({"dump", list_, "--format", "csv"}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "No,Tile#,Trans,X1,Y1,X2,Y2,X3,Y3,X4,Y4,X1Hi,Y1Hi,X2Hi,Y2Hi,X3Hi,Y3Hi,X4Hi,Y4Hi\r\n"
            "0,5,2,10,20,30,20,30,40,10,40,1,1,255,1,255,255,1,255\r\n"
            "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
  ASSERT_EQ(Run({"dump", list_, "--format", "csv", "--table", "lsvAnimDetails"}), 0);
  EXPECT_EQ(out_.str(), "No,Texture #\r\n0-0,0\r\n0-1,1\r\n");
}

TEST_F(ListCommandsTest, BadArgumentsAndUnreadableFilesGiveOneLineAndAFailure) {
  EXPECT_NE(Run({"dump", list_, "--table", "lsvNothing"}), 0);
  ExpectOneLineError("unknown table \"lsvNothing\"");
  EXPECT_NE(Run({"dump", list_, "--format", "xml"}), 0);
  ExpectOneLineError("xml");
  EXPECT_NE(Run({"dump"}), 0);
  ExpectOneLineError("LIST");

  const std::string missing = (dir_ / "missing.skt").string();
  EXPECT_NE(Run({"info", missing}), 0);
  ExpectOneLineError(missing);
  EXPECT_NE(Run({"dump", missing}), 0);
  ExpectOneLineError(missing);
  // Trying to read a missing list must not create it.
  EXPECT_FALSE(std::filesystem::exists(missing));

  const std::string shortFile = (dir_ / "short.skt").string();
  // Seven bytes are too few for a list. After the rename nothing exists at list_, so the checks
  // that need the intact file have to come before this.
  std::filesystem::resize_file(std::filesystem::path(list_), 7);
  std::filesystem::rename(list_, shortFile);
  EXPECT_NE(Run({"info", shortFile}), 0);
  ExpectOneLineError("not a list file");
  EXPECT_NE(Run({"dump", shortFile, "--format", "csv"}), 0);
  ExpectOneLineError("not a list file");
}

// A lone E9 byte is not valid UTF-8 and would make the JSON unparsable. The output has to carry
// U+FFFD instead, which is EF BF BD in UTF-8.
TEST_F(ListCommandsTest, NamesThatAreNotUtf8StillPrint) {
  ListBuilder b;
  b.BitMapName("caf\xE9.bmp");  // a single-byte é
  // Overwrites the list that SetUp wrote, so layout_ no longer describes the file.
  b.WriteTo(list_);
  ASSERT_EQ(Run({"info", list_}), 0) << err_.str();
  EXPECT_EQ(Json::parse(out_.str())["BitMapName"], "caf\xEF\xBF\xBD.bmp");
}

}  // namespace
}  // namespace pixwright
