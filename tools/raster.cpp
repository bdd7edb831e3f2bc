/*
 * Describes shapes as functions that give the distance to their edge, paints them into a float
 * cell and turns cells into 8-bit images. Shapes capture their inputs by value, so a combined
 * shape can outlive the ones it was built from. Paint samples a shape at each pixel's view point
 * and blends it over what is there, so the order of calls decides what ends up on top. ToImage
 * then converts the cell, and JoinStrip sets the images side by side.
 */
#include "tools/raster.h"

#include <algorithm>
#include <cmath>

namespace {
float Clamp01(float v) {
  return std::min(1.0f, std::max(0.0f, v));
}
float Length(float x, float y) {
  return std::sqrt(x * x + y * y);
}

// The direction the light comes from in the view: above and in front of the character.
constexpr float kLightX = 0.45f;
// y grows downwards, so the negative value is light from above. The vector's length is about 1,
// which keeps facing within about -1..1.
constexpr float kLightY = -0.89f;
constexpr float kRimDepth = 7;  // pixels over which the rim darkens towards the edge
}  // namespace

TColour Rgb(int r, int g, int b) {
  return TColour{float(r), float(g), float(b)};
}

TColour Mix(TColour a, TColour b, float t) {
  return TColour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Capped because the shade in Paint can exceed 1: at an edge that fully faces the light it reaches
// 1 - 0.06 + 0.07 = 1.01.
TColour Scale(TColour c, float factor) {
  return TColour{std::min(255.0f, c.r * factor), std::min(255.0f, c.g * factor),
                 std::min(255.0f, c.b * factor)};
}

TSdf Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return Length(x - cx, y - cy) - r; };
}

// Exact on the edge, an estimate elsewhere: centred on (0, 0) with radii 10 and 5, the point (12,
// 0) gives 1 though it is 2 pixels away, so outlines get wider towards the long ends.
TSdf Ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return (Length(dx, dy) - 1) * std::min(rx, ry);
  };
}

TSdf Capsule(float ax, float ay, float bx, float by, float ra, float rb) {
  return [=](float x, float y) {
    float ux = bx - ax, uy = by - ay;
    float len2 = ux * ux + uy * uy;
    // Equal end points would divide by zero; t = 0 then gives a circle of radius ra.
    float t = len2 > 0 ? Clamp01(((x - ax) * ux + (y - ay) * uy) / len2) : 0;
    return Length(x - (ax + ux * t), y - (ay + uy * t)) - (ra + (rb - ra) * t);
  };
}

TSdf Box(float x0, float y0, float x1, float y1, float radius) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // The box is shrunk by radius here and grown again below, which rounds the corners. Box(0, 0,
  // 10, 10, 2) at (5, 9) has dy = 1 and gives 1 - 2 = -1, one pixel inside.
  float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  return [=](float x, float y) {
    float dx = std::abs(x - cx) - hx, dy = std::abs(y - cy) - hy;
    float outside = Length(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - radius;
  };
}

TSdf Union(TSdf a, TSdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
TSdf Intersect(TSdf a, TSdf b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
TSdf Subtract(TSdf a, TSdf b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
TSdf Ring(TSdf a, float halfwidth) {
  return [=](float x, float y) { return std::abs(a(x, y)) - halfwidth; };
}

TCell::TCell(int32_t width, int32_t height, EBoneDir dir)
    : width(width), height(height), dir(dir), rgba(size_t(width) * size_t(height) * 4, 0.0f) {}

void TCell::ViewPoint(int32_t px, int32_t py, float& x, float& y) const {
  float along = float(px) + 0.5f;                       // from the parent joint
  float across = float(py) + 0.5f - float(height) / 2;  // from the bone line
  switch (dir) {
    case EBoneDir::kUp:
      x = across;
      y = -along;
      break;
    case EBoneDir::kDown:
      x = -across;
      y = along;
      break;
    case EBoneDir::kRight:
      x = along;
      y = across;
      break;
  }
}

void Paint(TCell& cell, const TSdf& shape, const TStyle& style) {
  for (int32_t py = 0; py < cell.height; ++py) {
    for (int32_t px = 0; px < cell.width; ++px) {
      float x = 0, y = 0;
      cell.ViewPoint(px, py, x, y);
      float d = shape(x, y);
      // Coverage falls over one pixel across the edge: before opacity, d = -0.5 is full, 0 is half
      // and 0.5 is none.
      float cover = Clamp01(0.5f - d) * style.opacity;
      if (cover <= 0) continue;

      // Rim shading: darker towards the edge, less so where the edge faces the light.
      float gx = shape(x + 0.5f, y) - shape(x - 0.5f, y);
      float gy = shape(x, y + 0.5f) - shape(x, y - 0.5f);
      float glen = Length(gx, gy);
      float facing = glen > 0 ? (gx * kLightX + gy * kLightY) / glen : 0;
      // rim is 1 at the edge and 0 from 7 pixels inwards; at d = -3.5 it is 0.5, and with facing 0
      // and shading 1 the fill is scaled by 0.935.
      float rim = 1 - Clamp01(-d / kRimDepth);
      float shade = 1 - style.shading * rim * rim * (0.26f - 0.2f * facing);
      shade += style.shading * 0.07f * std::max(0.0f, facing) * rim;
      TColour colour = Scale(style.fill, shade);

      if (style.linewidth > 0) {
        // With linewidth 1.5, d = -1 gives 0, pure line colour, and d = -2 gives 1, pure fill.
        float inner = Clamp01(0.5f - (d + style.linewidth));
        colour = Mix(style.line, colour, inner);
      }
      float* p = &cell.rgba[(size_t(py) * size_t(cell.width) + size_t(px)) * 4];
      float keep = 1 - cover;
      p[0] = colour.r / 255 * cover + p[0] * keep;
      p[1] = colour.g / 255 * cover + p[1] * keep;
      p[2] = colour.b / 255 * cover + p[2] * keep;
      p[3] = cover + p[3] * keep;
    }
  }
}

void FillCell(TCell& cell, TColour colour) {
  for (size_t i = 0; i < cell.rgba.size(); i += 4) {
    cell.rgba[i] = colour.r / 255;
    cell.rgba[i + 1] = colour.g / 255;
    cell.rgba[i + 2] = colour.b / 255;
    cell.rgba[i + 3] = 1;
  }
}

TRgbaImage ToImage(const TCell& cell) {
  TRgbaImage image;
  image.width = cell.width;
  image.height = cell.height;
  image.pixels.resize(cell.rgba.size());
  for (size_t i = 0; i < cell.rgba.size(); i += 4) {
    float a = cell.rgba[i + 3];
    uint8_t alpha = uint8_t(std::lround(Clamp01(a) * 255));
    if (alpha == 0) continue;  // fully transparent pixels stay (0, 0, 0, 0)
    for (size_t c = 0; c < 3; ++c) {
      // Dividing by a undoes the premultiplication; the skip above also keeps a from being 0 here.
      image.pixels[i + c] = uint8_t(std::lround(Clamp01(cell.rgba[i + c] / a) * 255));
    }
    image.pixels[i + 3] = alpha;
  }
  return image;
}

TRgbaImage JoinStrip(const std::vector<TRgbaImage>& cells) {
  TRgbaImage strip;
  // The strip is as tall as its tallest cell; shorter ones sit at the top with transparent rows
  // below them.
  for (const TRgbaImage& cell : cells) {
    strip.width += cell.width;
    strip.height = std::max(strip.height, cell.height);
  }
  strip.pixels.assign(size_t(strip.width) * size_t(strip.height) * 4, 0);
  int32_t left = 0;
  for (const TRgbaImage& cell : cells) {
    for (int32_t y = 0; y < cell.height; ++y) {
      std::copy_n(&cell.pixels[size_t(y) * size_t(cell.width) * 4], size_t(cell.width) * 4,
                  &strip.pixels[(size_t(y) * size_t(strip.width) + size_t(left)) * 4]);
    }
    left += cell.width;
  }
  return strip;
}
