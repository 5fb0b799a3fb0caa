/*
 * Checks the conversion of integers to fixed-width hexadecimal and binary text, and the padding
 * and width helpers. The width is given in bits, and a final flag of true puts the lowest byte
 * first.
 */
#include "core/DigitStrings.h"

#include <gtest/gtest.h>

namespace pixwright {
namespace {

using m_AllBinTo::BinToHexDigit;
using m_AllBinTo::DecToBinBytes;
using m_AllBinTo::DecToHex;
using m_Code::PadLeft;

TEST(DigitStrings, VersionTexts) {
  struct Case {
    std::int32_t value;
    const char* text;
  } cases[] = {{45, "0000002D"},
               {32, "00000020"},
               {static_cast<std::int32_t>(0xFF180038u), "FF180038"},
               {0, "00000000"},
               {-1, "FFFFFFFF"},
               {INT32_MIN, "80000000"},
               {INT32_MAX, "7FFFFFFF"}};
  for (const Case& c : cases) {
    EXPECT_EQ(DecToHex(c.value, 32, false), c.text) << c.value;
    EXPECT_EQ(VersionText(c.value), c.text);
  }
  // Whole bytes change places while the two digits within each stay in order: 00 00 00 2D becomes
  // 2D 00 00 00.
  EXPECT_EQ(DecToHex(45, 32, true), "2D000000");
}

TEST(DigitStrings, BinaryGroups) {
  EXPECT_EQ(DecToBinBytes(5, 8, false), std::vector<std::string>{"00000101"});
  EXPECT_EQ(DecToBinBytes(-2, 16, false),
            (std::vector<std::string>{"11111111", "11111110"}));
  EXPECT_EQ(DecToBinBytes(-2, 16, true), (std::vector<std::string>{"11111110", "11111111"}));
  // Rounds 12 / 8 = 1.5 to 2 groups, 20 / 8 = 2.5 to 2 groups (halves to even).
  EXPECT_EQ(DecToBinBytes(1, 12, false).size(), 2u);
  EXPECT_EQ(DecToBinBytes(1, 20, false).size(), 2u);
}

// Input that is not exactly four binary digits gives an empty string, not an error.
TEST(DigitStrings, HexDigit) {
  EXPECT_EQ(BinToHexDigit("0000"), "0");
  EXPECT_EQ(BinToHexDigit("1010"), "A");
  EXPECT_EQ(BinToHexDigit("1111"), "F");
  EXPECT_EQ(BinToHexDigit("102"), "");
  EXPECT_EQ(BinToHexDigit("10101"), "");
}

// Text that is too long keeps its left part. An empty fill counts as "0", and only the first
// character of a longer fill is used.
TEST(DigitStrings, PadLeft) {
  EXPECT_EQ(PadLeft("7", "0", 3), "007");
  EXPECT_EQ(PadLeft("1234", "0", 2), "12");
  EXPECT_EQ(PadLeft("42", "0", 2), "42");
  EXPECT_EQ(PadLeft("abc", "0", 0), "");
  EXPECT_EQ(PadLeft("", "0", 0), "");
  EXPECT_EQ(PadLeft("5", "", 3), "005");
  EXPECT_EQ(PadLeft("5", "xy", 3), "xx5");
}

TEST(DigitStrings, DecimalWidth) {
  EXPECT_EQ(DecimalWidth(0), 1);
  EXPECT_EQ(DecimalWidth(9), 1);
  EXPECT_EQ(DecimalWidth(120), 3);
  EXPECT_EQ(DecimalWidth(-5), 2);
  // A minus sign counts: 19 digits plus the sign give 20. This value has no positive counterpart
  // in 64 bits.
  EXPECT_EQ(DecimalWidth(INT64_MIN), 20);
}

}  // namespace
}  // namespace pixwright
