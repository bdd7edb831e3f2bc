// A small deterministic rasteriser for the sample artwork: shapes are signed-distance
// functions, filled with an outline, a soft rim shading and coverage-based alpha edges.
// Plain float arithmetic only, so the same build always writes the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "raster/image.h"

struct TColour {
  float r = 0, g = 0, b = 0;  // 0..255
};

TColour Rgb(int r, int g, int b);
TColour Mix(TColour a, TColour b, float t);
TColour Scale(TColour c, float factor);

// Distance in pixels from a point of the part's view to the shape's edge: negative inside.
using TSdf = std::function<float(float x, float y)>;

TSdf Circle(float cx, float cy, float r);
TSdf Ellipse(float cx, float cy, float rx, float ry);
// A capsule from a to b whose radius runs from ra at a to rb at b.
TSdf Capsule(float ax, float ay, float bx, float by, float ra, float rb);
// An axis-aligned rectangle from (x0, y0) to (x1, y1) with corners rounded by radius.
TSdf Box(float x0, float y0, float x1, float y1, float radius);
TSdf Union(TSdf a, TSdf b);
TSdf Intersect(TSdf a, TSdf b);
TSdf Subtract(TSdf a, TSdf b);
// The band within half a width of the shape's edge, for seams and trims.
TSdf Ring(TSdf a, float halfwidth);

// How a cell's pixels map onto the part's view. The view has its origin on the parent
// joint, x towards the character's front and y down, as the part looks when the character
// stands facing right. The bone runs along the cell's middle row from the left edge (parent
// joint) to the right edge (the joint), so a bone that points up in the view is drawn with
// the character's front along the cell's bottom edge.
enum class EBoneDir { kUp, kDown, kRight };

struct TStyle {
  TColour fill;
  TColour line = {62, 56, 54};  // outline colour
  float linewidth = 1.5;        // pixels; 0 draws no outline
  float shading = 1;            // 0 = flat, 1 = full rim shading
  float opacity = 1;
};

struct TCell {
  int32_t width = 0;   // pixels, along the bone
  int32_t height = 0;  // pixels, across the bone
  EBoneDir dir = EBoneDir::kDown;
  std::vector<float> rgba;  // premultiplied, 0..1, width * height * 4

  TCell(int32_t width, int32_t height, EBoneDir dir);
  // The view point at the middle of pixel (px, py) of the cell.
  void ViewPoint(int32_t px, int32_t py, float& x, float& y) const;
};

// Paints one shape over what the cell holds.
void Paint(TCell& cell, const TSdf& shape, const TStyle& style);
// Fills the whole cell with a colour, opaque (for formats without alpha).
void FillCell(TCell& cell, TColour colour);

TRgbaImage ToImage(const TCell& cell);
// The cells side by side, left to right: one image strip.
TRgbaImage JoinStrip(const std::vector<TRgbaImage>& cells);
