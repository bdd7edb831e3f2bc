// Tiny writers for the BMP and TGA strips of the sample sets.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/image.h"

// 32-bit BMP with a version-4 header whose bit masks include alpha, rows bottom-up.
std::vector<uint8_t> EncodeBmp(const TRgbaImage& image);
// 32-bit run-length-encoded TGA (type 10) with alpha, rows top-down, packets never crossing
// a row, and the version-2 footer.
std::vector<uint8_t> EncodeTga(const TRgbaImage& image);
