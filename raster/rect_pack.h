// Packing rectangles into one sheet, with stb_rect_pack (Debian's libstb-dev) compiled into
// this library alone. What it promises: no two rectangles overlap, padding around and between
// them, never larger than the limit, and the same answer on every machine. What it leaves out:
// rotation, and any guarantee that no smaller sheet exists (a sensible set of widths is tried).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "raster/pack_places.h"

// Sheets wider or taller than this are never tried, whatever the limit asked for, so that the
// packer's own memory stays small.
constexpr int32_t kMaxPackSide = 65536;  // pixels

struct TPacking {
  int32_t width = 0, height = 0;   // pixels: the sheet, at least 1 x 1
  std::vector<TPackPlace> places;  // where sizes[i] lies, one per size in the same order
};

// The smallest sheet found (least area, then least height, then least width), no wider and no
// taller than maxSide, that holds every rectangle of sizes with padding pixels between any two
// of them and between each of them and the sheet's edges. Without rectangles the sheet is
// 2 padding on a side (at least 1). Answers nothing when they do not fit, when a size is not
// at least 1 x 1, when padding is negative or when maxSide is below 1.
std::optional<TPacking> PackRectangles(const std::vector<TPackSize>& sizes, int32_t padding,
                                       int32_t maxSide);
