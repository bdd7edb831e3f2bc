// BMP decoding with Qt's image reader, which knows every common variant (palette, 16, 24
// and 32 bits, bit fields, RLE, V4/V5 headers with alpha).
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstring>

#include "codecs/decode.h"

namespace {
uint32_t U16At(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}
uint32_t U32At(const uint8_t* p) {
  return U16At(p) | (U16At(p + 2) << 16);
}

// Reads the headers ourselves: the size must be within the budget before Qt allocates, and
// an uncompressed file must hold all of its rows, because Qt shows a file cut short as an
// image with a blank remainder.
bool HeaderIsAcceptable(const uint8_t* data, size_t size) {
  if (size < 14 + 12) return false;
  uint64_t pixelsAt = U32At(data + 10);
  uint32_t infoSize = U32At(data + 14);
  int64_t width, height;
  uint32_t bits, compression = 0;
  if (infoSize == 12) {  // OS/2 core header
    width = U16At(data + 18);
    height = U16At(data + 20);
    bits = U16At(data + 24);
  } else if (infoSize >= 40 && size >= 14 + 40) {
    width = int32_t(U32At(data + 18));
    height = int32_t(U32At(data + 22));
    bits = U16At(data + 28);
    compression = U32At(data + 30);
  } else {
    return false;
  }
  if (height < 0) height = -height;  // rows stored top first
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
      uint64_t(width) * uint64_t(height) * 4 > kMaxImageBytes)
    return false;
  bool uncompressed = compression == 0 || compression == 3 || compression == 6;
  if (uncompressed && bits > 0 && bits <= 32) {
    uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
    if (pixelsAt + rowBytes * uint64_t(height) > size) return false;
  }
  return pixelsAt < size;
}
}  // namespace

std::optional<TRgbaImage> DecodeBmp(const uint8_t* data, size_t size) {
  if (size < 2 || data[0] != 'B' || data[1] != 'M' || size > size_t(INT32_MAX) ||
      !HeaderIsAcceptable(data, size))
    return std::nullopt;
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  reader.setAllocationLimit(int(kMaxImageBytes >> 20));  // MiB

  QImage image;
  if (!reader.read(&image) || image.isNull() || image.width() > kMaxImageSide ||
      image.height() > kMaxImageSide)
    return std::nullopt;
  image = image.convertToFormat(QImage::Format_RGBA8888);
  if (image.isNull()) return std::nullopt;

  TRgbaImage out;
  out.width = image.width();
  out.height = image.height();
  size_t rowBytes = size_t(out.width) * 4;
  out.pixels.resize(rowBytes * size_t(out.height));
  for (int32_t y = 0; y < out.height; ++y)
    std::memcpy(out.pixels.data() + rowBytes * size_t(y), image.constScanLine(y), rowBytes);
  return out;
}
