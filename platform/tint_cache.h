// Cells tinted by the drawing colour and premultiplied, ready to blend, kept by (strip, cell,
// colour) so that a character drawn again and again tints each of its cells once.
#pragma once

#include <QImage>
#include <cstdint>

#include "platform/image.h"

struct TTinted {
  QImage pixels;        // Format_ARGB32_Premultiplied, the cell's size
  bool opaque = false;  // every texel has alpha 255: an unscaled copy needs no blending
};

// Cell `cell` of image (a valid index, pixels all there) tinted per channel by colour / 255.
// Strips without a serial cannot be told apart, so theirs is tinted into `uncached`. The
// reference holds until the next call.
const TTinted& TintedCell(const TImageStrip& image, int32_t cell, uint8_t red, uint8_t green,
                          uint8_t blue, TTinted& uncached);

// Drops the cached tinted cells of the strip with this serial (the strip is gone).
void ForgetTintedCells(uint64_t serial);
