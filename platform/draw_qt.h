// Inside the platform layer only: the Qt image behind a drawing surface, so that the canvas
// widget can present what was drawn.
#pragma once

#include <QImage>

struct TSurface;

QImage& SurfaceImage(TSurface& surface);
