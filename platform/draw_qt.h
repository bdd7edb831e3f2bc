// The Qt side of the drawing layer, for the rest of platform/ only (the canvas widget that
// presents a surface). The layers above use platform/draw.h, which names no Qt type.
#pragma once

#include <QImage>

#include "platform/draw.h"

// The surface's pixels: Format_ARGB32_Premultiplied, opaque after Clear. The canvas widget
// copies it to the screen; drawing goes through draw.h so that the tint cache and clipping
// stay in one place.
QImage& SurfaceImage(TSurface& surface);

// Drops the cached tinted cells of the strip with this serial (the strip is gone).
void ForgetTintedCells(uint64_t serial);

// The widest vector lanes (512, 256 or 0 bits) that blending may use, within what the
// processor offers, so that tests can hold every variant to the same pictures. 512 at start.
void LimitVectorLanes(int32_t bits);
