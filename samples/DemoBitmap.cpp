/*
 * Draws simple shapes and numbers into an array of colours stored row by row, top row first, and
 * turns the result into a BMP. The drawing methods all end in Set, which ignores points outside
 * the picture, so shapes that cross an edge are clipped. DrawNumber lays out the digits and
 * DrawDigit paints them as filled squares. WriteBmp saves the bytes that BmpBytes has built in
 * memory.
 */
#include "DemoBitmap.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace pixwright::demo {

namespace {
// 3 x 5 digits, one row per entry, bit 2 the left column.
constexpr std::uint8_t kFont[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// Shifts put the low byte first, as BMP requires, whatever the byte order of the machine.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
}  // namespace

DemoBitmap::DemoBitmap(int width, int height, Rgb background)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background) {}

Rgb DemoBitmap::At(int x, int y) const {
  // Outside the picture the answer is the default colour, black.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void DemoBitmap::Set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = c;
}

void DemoBitmap::FillRect(int x1, int y1, int x2, int y2, Rgb c) {
  // Both ends are included, and reversed corners draw nothing.
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) Set(x, y, c);
  }
}

void DemoBitmap::FrameRect(int x1, int y1, int x2, int y2, Rgb c) {
  for (int x = x1; x <= x2; ++x) {
    Set(x, y1, c);
    Set(x, y2, c);
  }
  for (int y = y1; y <= y2; ++y) {
    Set(x1, y, c);
    Set(x2, y, c);
  }
}

// Each row is filled from the diagonal to the right side, and the edges are drawn afterwards so
// they stay on top. Multiplying before dividing keeps the slope: from (0, 0) to (8, 4), row 1
// starts at 8 * 1 / 4 = 2 and row 4 at 8. A height of zero is handled apart to avoid dividing by
// it.
void DemoBitmap::FillUpperRightTriangle(int x1, int y1, int x2, int y2, Rgb fill, Rgb edge) {
  const int w = x2 - x1;
  const int h = y2 - y1;
  for (int y = y1; y <= y2; ++y) {
    // The diagonal runs from (x1, y1) to (x2, y2).
    const int from = h == 0 ? x1 : x1 + (w * (y - y1)) / h;
    for (int x = from; x <= x2; ++x) Set(x, y, fill);
    Set(from, y, edge);
    Set(x2, y, edge);
  }
  for (int x = x1; x <= x2; ++x) Set(x, y1, edge);
}

// The digit must be 0 to 9, as it indexes the font directly.
void DemoBitmap::DrawDigit(int digit, int left, int top, int scale, Rgb c) {
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 3; ++col) {
      // 4 >> col gives 4, 2, 1 from left to right, so a row value of 6 lights the left and middle
      // columns. The - 1 is there because FillRect includes its corners.
      if (kFont[digit][row] & (4 >> col)) {
        FillRect(left + col * scale, top + row * scale, left + (col + 1) * scale - 1,
                 top + (row + 1) * scale - 1, c);
      }
    }
  }
}

void DemoBitmap::DrawNumber(int value, int cx, int cy, int scale, Rgb c) {
  // Negative values are drawn as 0, so no minus sign reaches DrawDigit.
  const std::string text = std::to_string(std::max(value, 0));
  const int advance = 4 * scale;
  // Each digit takes three font pixels and a gap of one; the gap after the last digit is taken
  // off. For 12 at scale 2 and cx = 50, the width is 2 * 8 - 2 = 14, so the digits start at 43 and
  // 51.
  const int width = static_cast<int>(text.size()) * advance - scale;
  int left = cx - width / 2;
  const int top = cy - (5 * scale) / 2;
  for (char ch : text) {
    DrawDigit(ch - '0', left, top, scale, c);
    left += advance;
  }
}

std::vector<std::uint8_t> DemoBitmap::BmpBytes() const {
  // Rounds the row up to a multiple of four: 5 pixels take 15 bytes and become 16, while 4 pixels
  // take 12 and stay 12.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width_) * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height_);
  std::vector<std::uint8_t> out;
  out.reserve(54 + imageBytes);
  out.push_back('B');
  out.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header.
  Put32(out, 54 + imageBytes);  // file size
  Put32(out, 0);                // reserved
  Put32(out, 54);               // pixel data offset
  Put32(out, 40);               // BITMAPINFOHEADER
  Put32(out, static_cast<std::uint32_t>(width_));
  Put32(out, static_cast<std::uint32_t>(height_));  // positive: bottom-up
  Put16(out, 1);                                    // planes
  Put16(out, 24);                                   // bits per pixel
  Put32(out, 0);                                    // no compression
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // Starts with the last row, because a positive height means the bottom row is stored first.
  for (int y = height_ - 1; y >= 0; --y) {
    for (int x = 0; x < width_; ++x) {
      const Rgb c = At(x, y);
      // BMP stores blue before green and red.
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(width_) * 3; pad < rowBytes; ++pad) {
      out.push_back(0);
    }
  }
  return out;
}

bool DemoBitmap::WriteBmp(const std::string& path) const {
  const std::vector<std::uint8_t> bytes = BmpBytes();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so the file is closed even after a short write, and an error while flushing
  // also counts as failure.
  return std::fclose(f) == 0 && ok;
}

}  // namespace pixwright::demo
