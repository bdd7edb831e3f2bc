#include "raster/resize.h"

#include <climits>
#include <new>
#include <stdexcept>

// Built with -ffp-contract=off (CMakeLists.txt): fused multiply-adds on some processors would
// otherwise change a weight's last bit and so, now and then, a pixel's rounding.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb_image_resize.h>

TRgbaImage ReduceByArea(const TRgbaImage& image, int32_t side) {
  if (side < 1 || side > image.width || image.width > INT_MAX / 4 || side > image.height ||
      image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) {
    throw std::invalid_argument("ReduceByArea: no reduction to that size");
  }
  if (side == image.width && side == image.height) return image;
  TRgbaImage reduced{side, side, std::vector<uint8_t>(size_t(side) * size_t(side) * 4)};
  // Alpha channel 3 without STBIR_FLAG_ALPHA_PREMULTIPLIED: stb premultiplies before
  // averaging and divides afterwards, so transparent pixels lend no colour to their neighbours.
  const int ok = stbir_resize_uint8_generic(image.pixels.data(), image.width, image.height,
                                            image.width * 4, reduced.pixels.data(), side, side,
                                            side * 4, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX,
                                            STBIR_COLORSPACE_LINEAR, nullptr);
  if (!ok) throw std::bad_alloc();  // its only failure once the sizes are valid
  return reduced;
}
