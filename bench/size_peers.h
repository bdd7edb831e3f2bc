// The peers that run in the bench itself rather than as a tool.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/rect_pack.h"

// The least sheet area found by MaxRects (best short side fit, largest side first) for sizes
// with padding around and between them: 96 sheet widths from the widest rectangle to one row
// of them all, each with the least height at which everything fits, found by halving.
int64_t MaxRectsPeerArea(const std::vector<TPackSize>& sizes, int32_t padding);
