/*
 * Builds shapes as functions that give a signed distance at a point, negative inside, and a plain
 * style for details.
 */
#include "tools/shapes.h"

#include <algorithm>
#include <cmath>

TSdf HalfPlane(float x0, float y0, float nx, float ny) {
  float len = std::sqrt(nx * nx + ny * ny);
  nx /= len;
  ny /= len;
  return [=](float x, float y) { return -((x - x0) * nx + (y - y0) * ny); };
}

TSdf Stripes(float y0, float y1, float period, float thickness) {
  return [=](float x, float y) {
    (void)x;
    float local = std::fmod(y - y0, period);
    // fmod keeps the sign of y - y0, so points before y0 are moved into the range from 0 to
    // period.
    if (local < 0) local += period;
    float band = std::abs(local - thickness / 2) - thickness / 2;
    float span = std::max(y0 - y, y - y1);
    return std::max(band, span);
  };
}

TStyle Flat(TColour colour, float opacity) {
  TStyle style;
  style.fill = colour;
  style.linewidth = 0;
  style.shading = 0;
  style.opacity = opacity;
  return style;
}
