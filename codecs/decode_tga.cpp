// TGA decoding with stb_image's TGA loader (true-colour, grey and colour-mapped; raw and
// RLE; 8 to 32 bits; either row order). stb fills bytes missing at the end of a file with
// zeros, so the file's length is checked against its header and packets first: a file cut
// short is broken, not an image with a black bottom.
#include <algorithm>
#include <memory>

#include "codecs/decode.h"
#include "codecs/stb_tga.h"

namespace {
constexpr size_t kHeaderBytes = 18;

uint32_t U16At(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}

// Bytes that one stored pixel (or palette entry) of bits takes in stb's reading.
size_t BytesFor(uint32_t bits) {
  return bits == 15 ? 2 : (bits + 7) / 8;
}

// True when data holds every byte that stb will read for this image.
bool HoldsAllPixels(const uint8_t* data, size_t size) {
  const uint8_t* h = data;
  bool mapped = h[1] == 1;
  bool rle = h[2] >= 8;
  uint64_t pixels = uint64_t(U16At(h + 12)) * U16At(h + 14);
  uint64_t at = kHeaderBytes + h[0];
  if (mapped) at += U16At(h + 3) + uint64_t(U16At(h + 5)) * BytesFor(h[7]);
  size_t pixelBytes = mapped ? (h[16] == 8 ? 1 : 2) : BytesFor(h[16]);
  if (!rle) return at + pixels * pixelBytes <= size;
  for (uint64_t done = 0; done < pixels;) {
    if (at >= size) return false;
    uint8_t packet = data[at++];
    uint64_t count = (packet & 127u) + 1;
    at += packet & 128u ? pixelBytes : count * pixelBytes;
    done += count;
  }
  return at <= size;
}
}  // namespace

std::optional<TRgbaImage> DecodeTga(const uint8_t* data, size_t size) {
  int width = 0, height = 0;
  if (size < kHeaderBytes || !StbTgaInfo(data, size, &width, &height)) return std::nullopt;
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
      uint64_t(width) * uint64_t(height) * 4 > kMaxImageBytes)
    return std::nullopt;
  if (!HoldsAllPixels(data, size)) return std::nullopt;

  int loadedWidth = 0, loadedHeight = 0;
  std::unique_ptr<uint8_t, decltype(&StbTgaFree)> pixels(
      StbTgaLoadRgba(data, size, &loadedWidth, &loadedHeight), StbTgaFree);
  if (!pixels || loadedWidth != width || loadedHeight != height) return std::nullopt;
  TRgbaImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(pixels.get(), pixels.get() + size_t(width) * size_t(height) * 4);

  // stb honours the bottom-to-top flag but not right-to-left (bit 4 of the descriptor).
  if (data[17] & 0x10) {
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* row = image.pixels.data() + size_t(y) * size_t(width) * 4;
      for (int32_t x = 0; x < width / 2; ++x)
        std::swap_ranges(row + 4 * x, row + 4 * x + 4, row + 4 * (width - 1 - x));
    }
  }
  return image;
}
