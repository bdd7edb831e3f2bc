// Tiny image files built in memory by the tests, one builder per format, so that each case
// shows the exact bytes it feeds the decoder.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

using TBytes = std::vector<uint8_t>;

// PNG through libpng. rows: the packed samples of every row, top first, as PNG stores them
// (16-bit samples big-endian, sub-byte samples packed from the high bit).
struct TPngLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  int colortype = PNG_COLOR_TYPE_RGBA;
  int bitdepth = 8;
  TBytes rows;
  std::vector<png_color> palette;
  TBytes trnsalpha;           // tRNS for a palette: alpha per entry
  bool trnscolorset = false;  // tRNS for grey or RGB: the colour made transparent
  png_color_16 trnscolor{};
  bool interlaced = false;
};
TBytes PngBytes(const TPngLayout& layout);
TPngLayout Png(uint32_t width, uint32_t height, int colortype, int bitdepth, TBytes rows);

// JPEG through libjpeg at quality 100 with no chroma subsampling. samples: width * height *
// components bytes (1 = grey, 3 = RGB, 4 = CMYK written with Adobe's inverted inks).
// manyscans: a progressive file with one scan per coefficient and component (190 scans).
TBytes JpegBytes(int width, int height, int components, const TBytes& samples, bool progressive,
                 bool manyscans = false);

// Byte-level helpers for the formats written by hand.
void PutU16(TBytes& out, uint32_t value);  // little-endian
void PutU32(TBytes& out, uint32_t value);  // little-endian

// A PNG signature, a valid IHDR chunk announcing width x height RGBA, and the start of its
// pixel data (far too little for that size).
TBytes PngHeaderOnly(uint32_t width, uint32_t height);
