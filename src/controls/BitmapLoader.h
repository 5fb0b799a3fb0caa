#pragma once
// Loads a picture file for the picture controls. Files are untrusted: the size a file claims
// is checked against what the file could hold before any pixel memory is taken.

#include <QImage>
#include <QString>
#include <optional>

namespace pixwright {

// The picture as 32-bit RGB, or nullopt with the reason in *error (which names the file).
std::optional<QImage> LoadBitmapImage(const QString& fileName, QString* error);

}  // namespace pixwright
