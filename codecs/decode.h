// Image decoders: PNG (libpng), JPEG (libjpeg), BMP (Qt's reader) and TGA (stb_image's TGA
// loader), each giving 8-bit RGBA. Palette, grey, 16-bit and tRNS images are normalised;
// an image without alpha is fully opaque; no colour is keyed out.
//
// Every decoder reads the header first and refuses, before allocating pixels, an image
// larger than kMaxImageSide on a side or kMaxImageBytes of RGBA. No input may crash, hang
// or abort the process: a broken file is simply an image that cannot be loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "raster/image.h"

constexpr int32_t kMaxImageSide = 16384;                  // pixels
constexpr uint64_t kMaxImageBytes = uint64_t(256) << 20;  // bytes of decoded RGBA

std::optional<TRgbaImage> DecodePng(const uint8_t* data, size_t size);
std::optional<TRgbaImage> DecodeJpeg(const uint8_t* data, size_t size);
std::optional<TRgbaImage> DecodeBmp(const uint8_t* data, size_t size);
std::optional<TRgbaImage> DecodeTga(const uint8_t* data, size_t size);

// Picks the decoder by the file's content (signature), falling back to TGA, which has none.
std::optional<TRgbaImage> DecodeImage(const uint8_t* data, size_t size);
