// Shape helpers shared by the sample looks.
#pragma once

#include "tools/raster.h"

// The side of the line through (x0, y0) that the normal (nx, ny) points to.
TSdf HalfPlane(float x0, float y0, float nx, float ny);
// Horizontal stripes of the given thickness every period pixels, between y0 and y1.
TSdf Stripes(float y0, float y1, float period, float thickness);
// A flat detail (seam, eye, button): no outline, no shading.
TStyle Flat(TColour colour, float opacity = 1);
