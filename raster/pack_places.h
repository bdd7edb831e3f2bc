// The rectangles a packer is given and the places it answers, shared by the packing rules
// (rect_pack.h, max_rects.h).
#pragma once

#include <cstdint>

struct TPackSize {
  int32_t w = 0, h = 0;  // pixels, each at least 1
};

struct TPackPlace {
  int32_t x = 0, y = 0;  // pixels: top-left corner in the sheet
  bool operator==(const TPackPlace&) const = default;
};
