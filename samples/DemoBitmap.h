#pragma once
// A small 24-bit picture for the demo tiles: filled shapes, outlines, digits from a built-in
// pixel font, and an uncompressed BMP writer.

#include <cstdint>
#include <string>
#include <vector>

namespace pixwright::demo {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

class DemoBitmap {
 public:
  DemoBitmap(int width, int height, Rgb background);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const;
  void Set(int x, int y, Rgb c);

  // Inclusive corners.
  void FillRect(int x1, int y1, int x2, int y2, Rgb c);
  void FrameRect(int x1, int y1, int x2, int y2, Rgb c);
  // The triangle (x1, y1), (x2, y1), (x2, y2): the upper right half of the rectangle.
  void FillUpperRightTriangle(int x1, int y1, int x2, int y2, Rgb fill, Rgb edge);
  // A decimal number centred on (cx, cy), each font pixel scale x scale.
  void DrawNumber(int value, int cx, int cy, int scale, Rgb c);

  // Bottom-up rows, each padded to four bytes, as the format wants.
  std::vector<std::uint8_t> BmpBytes() const;
  bool WriteBmp(const std::string& path) const;

 private:
  void DrawDigit(int digit, int left, int top, int scale, Rgb c);
  int width_, height_;
  std::vector<Rgb> pixels_;
};

}  // namespace pixwright::demo
