// The MaxRects packing rule, bottom-left variant: the free space of the sheet is kept as the
// list of its largest empty rectangles (which overlap), and each rectangle in turn goes where
// its bottom edge lies highest, then furthest left. Often tighter than a skyline, which gives
// up the space under an overhang.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "raster/pack_places.h"

enum class TMaxRectsRule {
  BottomLeft,     // where the rectangle's bottom edge lies highest, then furthest left
  BestShortSide,  // where it leaves the least on its shorter side, then on its longer side
};

// Where each of sizes lies, taken in the given order (indices into sizes), in a sheet of width
// x height pixels; nothing when one does not fit.
std::optional<std::vector<TPackPlace>> PackMaxRects(const std::vector<TPackSize>& sizes,
                                                    const std::vector<size_t>& order, int32_t width,
                                                    int32_t height, TMaxRectsRule rule);
