// Canvas painting: the checkerboard under the character.
#include "render/canvas.h"

#include <memory>
#include <vector>

#include "platform/draw.h"
#include "platform/image.h"

namespace {
// Grey 60 where the 5-pixel square's column and row numbers have the same parity, else grey
// 50: the squares with top-left corners (x, y), x and y multiples of 5 up to and including
// the width and height, filled in that colour, exactly as a rectangle per square would.
// Every ten rows the pattern starts again, so one band of ten rows as wide as the surface is
// all there is to keep.
constexpr int32_t kBandRows = 10;

std::shared_ptr<TImageStrip> CheckerboardBand(int32_t width) {
  TRgbaImage band{width, kBandRows, std::vector<uint8_t>(size_t(width) * kBandRows * 4)};
  for (int32_t y = 0; y < kBandRows; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t grey = (x / 5) % 2 == (y / 5) % 2 ? 60 : 50;
      uint8_t* p = &band.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
      p[0] = p[1] = p[2] = grey;
      p[3] = 255;
    }
  }
  auto strip = std::make_shared<TImageStrip>();
  strip->cellwidth = width;
  strip->cellheight = kBandRows;
  strip->cells.push_back(std::move(band));
  strip->serial = NextImageSerial();
  return strip;
}
}  // namespace

// The squares are drawn as one band of rows repeated down the surface, made once per surface
// width: each paint copies the band's rows rather than filling the squares one by one.
void DrawBackground() {
  static std::shared_ptr<TImageStrip> band;
  SetScale(1, 1);
  SetRotation(0);
  SetOrigin(0, 0);
  const TSurface* target = Target();
  const int32_t width = target ? SurfaceWidth(*target) : 0;
  const int32_t height = target ? SurfaceHeight(*target) : 0;
  SetColor(255, 255, 255);  // white leaves the squares' greys as they are
  if (width <= 0 || height <= 0) return;
  if (!band || band->cellwidth != width) band = CheckerboardBand(width);
  DrawImageRepeatedDown(*band, 0, 0, 0);
}

void PaintCanvas(const TDocument& doc, const TFrame* frame) {
  // The background covers every pixel opaquely, so clearing first would change nothing on
  // the surface and only cost a pass over it.
  DrawBackground();
  DrawCharacter(doc, frame);
}
