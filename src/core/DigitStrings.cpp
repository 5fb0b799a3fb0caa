/*
 * Turns integers into binary, hexadecimal and padded texts. DecToBinBytes writes the digits and
 * cuts them into byte groups, DecToHex maps each half group through BinToHexDigit, and VersionText
 * is that path fixed at 32 bits, high byte first. The functions share no state and signal unusable
 * input with an empty text.
 */
#include "core/DigitStrings.h"

#include <cctype>
#include <cmath>

namespace pixwright {

namespace m_AllBinTo {

std::vector<std::string> DecToBinBytes(std::int32_t value, std::int16_t bitCount,
                                       bool leastSignificantFirst) {
  // Byte count: bitCount / 8 rounded to nearest, halves to even.
  const int byteCount = static_cast<int>(std::nearbyint(static_cast<double>(bitCount) / 8.0));

  // Two's complement of a negative is the inverse of |value| - 1, so the digits are swapped
  // instead of the bits: -5 gives m = 4, whose 100 is written as 011 and filled with ones to
  // 11111011 at 8 bits.
  const bool negative = value < 0;
  // |value| - 1 for negatives, computed in 64 bits so the most negative value is fine.
  std::uint64_t m = negative ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value)) - 1
                             : static_cast<std::uint64_t>(value);
  const char one = negative ? '0' : '1';
  const char zero = negative ? '1' : '0';
  const char fill = negative ? '1' : '0';

  std::string reversed;
  while (m != 0 && m != 1) {
    reversed.push_back((m % 2) ? one : zero);
    m /= 2;
  }
  // The loop stops with the top digit still in m, so a value of 0 yields one digit rather than an
  // empty text.
  reversed.push_back(m ? one : zero);
  std::string digits(reversed.rbegin(), reversed.rend());
  // Only short texts are filled; digits beyond bitCount are not cut.
  if (static_cast<int>(digits.size()) < bitCount) {
    digits.insert(0, static_cast<std::size_t>(bitCount) - digits.size(), fill);
  }

  if (byteCount < 2) return {digits};

  std::vector<std::string> groups;
  groups.reserve(static_cast<std::size_t>(byteCount));
  for (int k = 0; k < byteCount; ++k) {
    const std::size_t start = static_cast<std::size_t>(8 * k);
    groups.push_back(start < digits.size() ? digits.substr(start, 8) : std::string());
  }
  // Reverses the order of the bytes, not the digits inside them: 45 at 32 bits becomes "2D000000"
  // in DecToHex instead of "0000002D".
  if (leastSignificantFirst) return {groups.rbegin(), groups.rend()};
  return groups;
}

std::string BinToHexDigit(std::string_view nibble) {
  if (nibble.size() != 4) return {};
  int v = 0;
  for (char c : nibble) {
    if (c != '0' && c != '1') return {};
    v = v * 2 + (c - '0');
  }
  return std::string(1, "0123456789ABCDEF"[v]);
}

std::string DecToHex(std::int32_t value, std::int16_t bitCount, bool leastSignificantFirst) {
  std::string out;
  for (const std::string& group : DecToBinBytes(value, bitCount, leastSignificantFirst)) {
    const std::string_view g(group);
    out += BinToHexDigit(g.substr(0, 4));
    // A group of four digits or fewer has no second half, and the empty view adds nothing to the
    // text.
    out += BinToHexDigit(g.size() > 4 ? g.substr(4, 4) : std::string_view());
  }
  return out;
}

}  // namespace m_AllBinTo

namespace m_Code {

std::string PadLeft(std::string_view text, std::string_view padCharacter, std::int16_t width) {
  const std::string_view pad = padCharacter.empty() ? std::string_view("0") : padCharacter;
  if (width < 0) return {};
  const auto w = static_cast<std::size_t>(width);
  // Cutting keeps the left end: "1234" at width 2 gives "12", while "7" at width 3 gives "007".
  if (w < text.size()) return std::string(text.substr(0, w));
  if (w == 0) return {};
  // Only the first character of the fill counts, as with a repeated-character string.
  std::string out(w - text.size(), pad.front());
  out += text;
  return out;
}

}  // namespace m_Code

std::string VersionText(std::int32_t version) { return m_AllBinTo::DecToHex(version, 32, false); }

int DecimalWidth(std::int64_t n) {
  int width = n < 0 ? 2 : 1;
  // Adding 1 before negating keeps the most negative value from overflowing; the 1 is put back in
  // unsigned arithmetic.
  std::uint64_t m = n < 0 ? static_cast<std::uint64_t>(-(n + 1)) + 1 : static_cast<std::uint64_t>(n);
  while (m >= 10) {
    m /= 10;
    ++width;
  }
  return width;
}

}  // namespace pixwright
