#include <cstring>

#include "codecs/decode.h"

std::optional<TRgbaImage> DecodeImage(const uint8_t* data, size_t size) {
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  static const uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
  if (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0)
    return DecodePng(data, size);
  if (size >= sizeof kJpeg && std::memcmp(data, kJpeg, sizeof kJpeg) == 0)
    return DecodeJpeg(data, size);
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size);
  // TGA has no signature: whatever is left is tried as one.
  return DecodeTga(data, size);
}
