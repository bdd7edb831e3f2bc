#include "tools/image_writers.h"

#include <cstring>

namespace {
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutBgra(std::vector<uint8_t>& out, const uint8_t* rgba) {
  out.insert(out.end(), {rgba[2], rgba[1], rgba[0], rgba[3]});
}

constexpr uint32_t kBmpFileHeader = 14;
constexpr uint32_t kBmpV4Header = 108;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kSrgb = 0x73524742;  // 'sRGB'
}  // namespace

std::vector<uint8_t> EncodeBmp(const TRgbaImage& image) {
  uint32_t pixelBytes = uint32_t(image.width) * uint32_t(image.height) * 4;
  uint32_t offset = kBmpFileHeader + kBmpV4Header;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + pixelBytes);
  Put32(out, 0);  // reserved
  Put32(out, offset);

  Put32(out, kBmpV4Header);
  Put32(out, uint32_t(image.width));
  Put32(out, uint32_t(image.height));  // positive: rows bottom-up
  Put16(out, 1);                       // planes
  Put16(out, 32);                      // bits per pixel
  Put32(out, kBitFields);
  Put32(out, pixelBytes);
  Put32(out, 2835);  // 72 dpi, in pixels per metre
  Put32(out, 2835);
  Put32(out, 0);  // colours used
  Put32(out, 0);  // colours important
  Put32(out, 0x00FF0000);
  Put32(out, 0x0000FF00);
  Put32(out, 0x000000FF);
  Put32(out, 0xFF000000);
  Put32(out, kSrgb);
  for (int i = 0; i < 9 + 3; ++i) Put32(out, 0);  // end points and gamma, unused for sRGB

  for (int32_t y = image.height - 1; y >= 0; --y) {
    for (int32_t x = 0; x < image.width; ++x) {
      PutBgra(out, &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4]);
    }
  }
  return out;
}

std::vector<uint8_t> EncodeTga(const TRgbaImage& image) {
  std::vector<uint8_t> out;
  out.push_back(0);             // no image id
  out.push_back(0);             // no colour map
  out.push_back(10);            // run-length-encoded true colour
  out.insert(out.end(), 5, 0);  // no colour map: its five bytes are zero
  Put16(out, 0);                // x origin
  Put16(out, 0);                // y origin
  Put16(out, uint32_t(image.width));
  Put16(out, uint32_t(image.height));
  out.push_back(32);
  out.push_back(0x28);  // 8 alpha bits, first row at the top

  auto pixel = [&](int32_t x, int32_t y) {
    return &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
  };
  auto same = [&](int32_t x, int32_t y) {
    return std::memcmp(pixel(x, y), pixel(x + 1, y), 4) == 0;
  };
  for (int32_t y = 0; y < image.height; ++y) {
    int32_t x = 0;
    while (x < image.width) {
      int32_t run = 1;
      while (x + run < image.width && run < 128 && same(x + run - 1, y)) ++run;
      if (run > 1) {
        out.push_back(uint8_t(0x80 | (run - 1)));
        PutBgra(out, pixel(x, y));
        x += run;
        continue;
      }
      // A raw packet runs until two equal neighbours start a run.
      int32_t raw = 1;
      while (x + raw < image.width && raw < 128 &&
             !(x + raw + 1 < image.width && same(x + raw, y))) {
        ++raw;
      }
      out.push_back(uint8_t(raw - 1));
      for (int32_t i = 0; i < raw; ++i) PutBgra(out, pixel(x + i, y));
      x += raw;
    }
  }

  Put32(out, 0);  // no extension area
  Put32(out, 0);  // no developer directory
  const char signature[] = "TRUEVISION-XFILE.";
  out.insert(out.end(), signature, signature + sizeof signature);  // with its NUL
  return out;
}
