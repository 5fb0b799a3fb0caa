#pragma once
// Conversions between integers and digit texts: version texts and row-number texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pixwright {

namespace m_AllBinTo {

// The two's-complement binary digits of value, bitCount wide, cut into byte groups.
std::vector<std::string> DecToBinBytes(std::int32_t value, std::int16_t bitCount,
                                       bool leastSignificantFirst);

// Upper-case hexadecimal text of value, two digits per byte, no prefix.
std::string DecToHex(std::int32_t value, std::int16_t bitCount, bool leastSignificantFirst);

// One hexadecimal digit for a four-character binary text; empty for anything else.
std::string BinToHexDigit(std::string_view nibble);

}  // namespace m_AllBinTo

namespace m_Code {

// Fills text on the left with padCharacter (or cuts it on the right) to width characters.
std::string PadLeft(std::string_view text, std::string_view padCharacter, std::int16_t width);

}  // namespace m_Code

// The game version as its eight-digit text, as every caller uses DecToHex.
std::string VersionText(std::int32_t version);

// Number of characters of n written in decimal ("-5" has two).
int DecimalWidth(std::int64_t n);

}  // namespace pixwright
