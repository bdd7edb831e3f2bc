// BMP decoding with Qt's image reader, which knows every common variant (palette, 16, 24
// and 32 bits, bit fields, RLE, V4/V5 headers with alpha).
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstring>

#include "platform/decode.h"

std::optional<TRgbaImage> DecodeBmp(const uint8_t* data, size_t size) {
  if (size < 2 || data[0] != 'B' || data[1] != 'M' || size > size_t(INT32_MAX)) return std::nullopt;
  // fromRawData does not copy, so data must stay alive and unchanged until the read below is done.
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  reader.setAllocationLimit(int(kMaxImageBytes >> 20));  // MiB

  // The size comes from the header, so an oversized picture is refused before its pixels are
  // decoded. The product is taken in 64 bits so that it cannot wrap.
  QSize header = reader.size();
  if (!header.isValid() || header.width() < 1 || header.height() < 1 ||
      header.width() > kMaxImageSide || header.height() > kMaxImageSide ||
      uint64_t(header.width()) * uint64_t(header.height()) * 4 > kMaxImageBytes)
    return std::nullopt;

  QImage image;
  if (!reader.read(&image) || image.isNull()) return std::nullopt;
  // This format holds R, G, B, A in that byte order on every processor, with colour not
  // premultiplied, so rows can be copied as they are.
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
