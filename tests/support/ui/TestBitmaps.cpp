/*
 * Paints each pixel with a colour computed from its coordinates and saves the result as BMP on
 * request.
 */
#include "support/ui/TestBitmaps.h"

namespace pixwright::test {

// Pixel (300, 260) gives red 44, green 4 and blue 1.
QColor TestBitmapColor(int x, int y) { return QColor(x % 256, y % 256, (y / 256) % 256); }

QImage MakeTestBitmap(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) line[x] = TestBitmapColor(x, y).rgb();
  }
  return image;
}

QString SaveTestBitmap(const QString& path, int width, int height) {
  return MakeTestBitmap(width, height).save(path, "BMP") ? path : QString();
}

}  // namespace pixwright::test
