#pragma once
// Colours travel through the program as 24-bit values with red in the low byte, then green,
// then blue; sizes in the window layouts are written in twips.

#include <QColor>
#include <cstdint>

namespace pixwright {

inline QColor ColorFromValue(std::int32_t value) {
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline std::int32_t ValueFromColor(const QColor& color) {
  return (color.red() & 0xFF) | ((color.green() & 0xFF) << 8) | ((color.blue() & 0xFF) << 16);
}

// 15 twips make one pixel.
constexpr int Twips(int t) { return t / 15; }

// The light yellow behind an empty picture.
inline QColor LightYellow() { return QColor(255, 255, 192); }

}  // namespace pixwright
