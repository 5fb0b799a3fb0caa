/*
 * Loads a picture file into a 32-bit image, refusing it before decoding if its declared size can't
 * be right or is too large. Uncompressed bitmaps have their header compared with the file length
 * first; then the size reported by Qt's reader is held against the pixel limit, whatever the
 * format. Only after that are the pixels decoded and converted. Each refusal goes through one
 * helper that builds the message.
 */
#include "controls/BitmapLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdint>
#include <cstdlib>

namespace pixwright {

namespace {

// Pictures larger than this are refused whatever the file says (256 MB of pixels).
constexpr std::int64_t kMaxPixelBytes = std::int64_t{256} * 1024 * 1024;

// Reads low byte first, as bitmap headers store numbers. The cast to an unsigned byte stops values
// above 127 from spreading sign bits; the caller makes sure that at + 3 lies inside the array.
std::uint32_t U32(const QByteArray& b, int at) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

std::uint16_t U16(const QByteArray& b, int at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                    static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// An uncompressed Windows bitmap must hold every row it declares; the check runs before the
// decoder takes memory for them. Empty when the file passes (or is no such bitmap).
QString CheckUncompressedBitmap(const QString& fileName, std::int64_t fileSize) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // 54 bytes are the 14-byte file header and the usual 40-byte info header. 26 is enough for the
  // short form, whose bit count ends there; the long form needs 34, the end of its compression
  // field.
  const QByteArray header = file.read(54);
  if (header.size() < 26 || header[0] != 'B' || header[1] != 'M') return {};
  const std::uint32_t infoSize = U32(header, 14);
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t bitCount = 0;
  std::uint32_t compression = 0;
  if (infoSize == 12) {
    width = U16(header, 18);
    height = U16(header, 20);
    bitCount = U16(header, 24);
  } else {
    if (header.size() < 34) return "the bitmap header is cut short";
    width = static_cast<std::int32_t>(U32(header, 18));
    // A negative height marks rows stored from the top down. Widening before abs matters, since
    // the smallest 32-bit value has no positive 32-bit counterpart.
    height = std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(U32(header, 22))));
    bitCount = U16(header, 28);
    compression = U32(header, 30);
  }
  constexpr std::uint32_t kRgb = 0;
  constexpr std::uint32_t kBitFields = 3;
  // Other compressions can take fewer bytes than the pixels need, so the file length proves
  // nothing and the decoder has to judge.
  if (compression != kRgb && compression != kBitFields) return {};
  if (width <= 0 || height <= 0 || bitCount <= 0 || bitCount > 32) return {};
  // Each row is padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
  // 3, times 4 gives 12 bytes.
  const std::int64_t rowBytes = (width * bitCount + 31) / 32 * 4;
  // Dividing avoids a product of height and rowBytes that could overflow. With 12-byte rows, a
  // file of 1000 bytes allows at most 83.
  if (rowBytes > fileSize || height > fileSize / rowBytes) {
    return QString("the file is shorter than the %1 x %2 picture it declares")
        .arg(width)
        .arg(height);
  }
  return {};
}

}  // namespace

std::optional<QImage> LoadBitmapImage(const QString& fileName, QString* error) {
  auto fail = [&](const QString& why) -> std::optional<QImage> {
    // Passing both texts in one arg call keeps a "%2" within the file name from being replaced.
    if (error != nullptr) *error = QString("Cannot load the picture \"%1\": %2").arg(fileName, why);
    return std::nullopt;
  };
  const QFileInfo info(fileName);
  if (!info.exists()) return fail("the file does not exist");
  if (!info.isFile()) return fail("it is not a file");
  if (const QString why = CheckUncompressedBitmap(fileName, info.size()); !why.isEmpty()) {
    return fail(why);
  }
  QImageReader reader(fileName);
  reader.setAutoTransform(false);
  // Asks for the size without decoding. An invalid size means the reader can't tell, and then the
  // limit isn't applied here.
  const QSize declared = reader.size();
  if (declared.isValid()) {
    if (declared.isEmpty()) return fail("the picture has no pixels");
    // 8192 x 8192 pixels are exactly the limit and pass; one more column is refused. The 64-bit
    // factor comes first so that the product can't overflow an int.
    if (std::int64_t{declared.width()} * declared.height() * 4 > kMaxPixelBytes) {
      return fail(
          QString("the %1 x %2 picture is too large").arg(declared.width()).arg(declared.height()));
    }
  }
  QImage image = reader.read();
  if (image.isNull()) return fail(reader.errorString());
  // The conversion needs memory of its own and leaves a null image if it gets none, hence the
  // second null check.
  if (image.format() != QImage::Format_RGB32) image.convertTo(QImage::Format_RGB32);
  if (image.isNull()) return fail("out of memory");
  return image;
}

}  // namespace pixwright
