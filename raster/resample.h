// Laying a tinted cell onto a surface: each surface pixel whose centre falls inside the placed
// cell takes the cell's nearest texel, blended source over destination.
#pragma once

#include <QImage>
#include <QTransform>

#include "raster/tint_cache.h"

// The cell placed by transform (cell texels to surface pixels, finite, invertible). Each pixel
// centre is mapped back into the cell in double precision, which keeps the edges exact at any
// zoom, and only the pixels of the cell's bounding box within the surface are visited.
void DrawTransformed(QImage& target, const TTinted& cell, const QTransform& transform);

// The cell unscaled and unturned with its top-left texel on pixel (dx, dy), clipped to the
// surface.
void DrawTranslated(QImage& target, const TTinted& cell, int dx, int dy);
