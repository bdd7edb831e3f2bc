// Cells tinted by the drawing colour and premultiplied, ready to blend, kept with their strip by
// (cell, colour) so that a character drawn again and again tints each of its cells once.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>

#include "raster/image.h"

struct TTinted {
  QImage pixels;        // Format_ARGB32_Premultiplied, the cell's size
  bool opaque = false;  // every texel has alpha 255: an unscaled copy needs no blending
};

// Cell `cell` of image (a valid index, pixels all there) tinted per channel by colour / 255.
// Strips without a serial may change, so theirs is tinted afresh each time. Safe to call from
// several threads at once, on the same strip too; what it answers stays whole while held.
std::shared_ptr<const TTinted> TintedCell(const TImageStrip& image, int32_t cell, uint8_t red,
                                          uint8_t green, uint8_t blue);
