// JPEG encoder (libjpeg) for tools and tests: baseline, 4:2:0, the library's default
// tables scaled to the given quality. JPEG has no alpha: the alpha channel is dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/image.h"

// The whole JPEG file for image; quality 1..100. Empty when the library reports an error.
std::vector<uint8_t> EncodeJpeg(const TRgbaImage& image, int quality);
