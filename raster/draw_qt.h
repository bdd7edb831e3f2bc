// The Qt side of the drawing layer, for raster/ and ui/ only (the canvas widget that
// presents a surface). The layers above use raster/draw.h, which names no Qt type.
#pragma once

#include <QImage>

#include "raster/draw.h"

// The surface's pixels: Format_ARGB32_Premultiplied, opaque after Clear. The canvas widget
// copies it to the screen; drawing goes through draw.h so that tinting and clipping stay in
// one place.
QImage& SurfaceImage(TSurface& surface);
