// Off-screen drawing for pixel tests: a target surface, fixture strips built in memory and
// read-back of single pixels.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "raster/draw.h"
#include "raster/image.h"

struct TRgba {
  int r = 0, g = 0, b = 0, a = 255;
  bool operator==(const TRgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TRgba& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Within tolerance per channel, for blends whose last bit depends on rounding.
inline bool Near(const TRgba& x, const TRgba& y, int tolerance) {
  auto close = [&](int p, int q) { return p - q <= tolerance && q - p <= tolerance; };
  return close(x.r, y.r) && close(x.g, y.g) && close(x.b, y.b) && close(x.a, y.a);
}

// A surface of the canvas's size cleared to black, with a painter for it at scale 1, rotation
// 0, origin 0, colour white and clear colour black.
struct TTestSurface {
  std::shared_ptr<TSurface> surface;
  TPainter painter;

  explicit TTestSurface(int32_t width = 430, int32_t height = 470)
      : surface(CreateSurface(width, height)), painter{*surface} {
    Clear(painter);
  }

  TRgba At(int32_t x, int32_t y) const {
    uint8_t p[4];
    ReadPixels(*surface, x, y, 1, 1, p);
    return {p[0], p[1], p[2], p[3]};
  }

  std::vector<uint8_t> All() const {
    std::vector<uint8_t> pixels(size_t(SurfaceWidth(*surface)) * SurfaceHeight(*surface) * 4);
    ReadPixels(*surface, 0, 0, SurfaceWidth(*surface), SurfaceHeight(*surface), pixels.data());
    return pixels;
  }
};

// One cell whose texel (u, v) is texel(u, v).
inline TRgbaImage CellOf(int32_t width, int32_t height,
                         const std::function<TRgba(int32_t, int32_t)>& texel) {
  TRgbaImage cell{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
  for (int32_t v = 0; v < height; ++v) {
    for (int32_t u = 0; u < width; ++u) {
      TRgba c = texel(u, v);
      uint8_t* p = &cell.pixels[(size_t(v) * width + u) * 4];
      p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
    }
  }
  return cell;
}

inline TImageStrip StripOf(std::vector<TRgbaImage> cells) {
  TImageStrip strip;
  strip.cellwidth = cells.empty() ? 0 : cells[0].width;
  strip.cellheight = cells.empty() ? 0 : cells[0].height;
  strip.cells = std::move(cells);
  strip.serial = NextImageSerial();
  return strip;
}

inline TImageStrip SolidStrip(int32_t width, int32_t height, TRgba colour) {
  return StripOf({CellOf(width, height, [&](int32_t, int32_t) { return colour; })});
}

constexpr TRgba Black{0, 0, 0};
constexpr TRgba White{255, 255, 255};
constexpr TRgba Red{255, 0, 0};
constexpr TRgba Green{0, 255, 0};
constexpr TRgba Blue{0, 0, 255};
constexpr TRgba Yellow{255, 255, 0};
