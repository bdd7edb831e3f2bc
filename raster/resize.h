// Reducing a picture by area averaging, with stb_image_resize (Debian's libstb-dev) compiled
// into this library alone. What it promises: a box filter over premultiplied alpha in linear
// colour (plain averages of the stored values), edges clamped, and the same bytes on every
// machine. What it leaves out: enlarging, sRGB-aware averaging and the other filters.
#pragma once

#include <cstdint>

#include "raster/image.h"

// image reduced to side x side pixels, each the average of the area of image it covers,
// weighted by alpha: a thin line keeps part of its opacity instead of vanishing, and the edge
// of an opaque shape over transparency keeps its colour while its alpha falls. When image is
// side x side already the answer is a copy. Requires 1 <= side <= image.width and
// side <= image.height and pixels of image.width x image.height x 4 bytes; raises
// std::invalid_argument otherwise and std::bad_alloc when memory runs out.
TRgbaImage ReduceByArea(const TRgbaImage& image, int32_t side);
