#pragma once
// Bitmaps for picture tests: every pixel's colour tells where it lies, so a test can check
// which bitmap pixel a view shows.

#include <QColor>
#include <QImage>
#include <QString>

namespace pixwright::test {

// Red = x mod 256, green = y mod 256, blue = (y / 256) mod 256 (the tile number).
QColor TestBitmapColor(int x, int y);
QImage MakeTestBitmap(int width, int height);
// Saves MakeTestBitmap as a Windows bitmap; returns the path, empty when it could not be saved.
QString SaveTestBitmap(const QString& path, int width, int height);

}  // namespace pixwright::test
