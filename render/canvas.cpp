// Canvas painting: the checkerboard under the character.
#include "render/canvas.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "model/state.h"
#include "platform/draw.h"
#include "platform/image.h"

namespace {
// Grey 60 where the 5-pixel square's column and row numbers have the same parity, else grey
// 50: the squares with top-left corners (x, y), x and y multiples of 5 up to and including
// the width and height, filled in that colour, exactly as a rectangle per square would.
std::shared_ptr<TImageStrip> Checkerboard(int32_t width, int32_t height) {
  TRgbaImage pixels{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
  // Two kinds of row: those of even and of odd square rows.
  const size_t rowBytes = size_t(width) * 4;
  std::vector<uint8_t> rows[2] = {std::vector<uint8_t>(rowBytes), std::vector<uint8_t>(rowBytes)};
  for (int32_t parity = 0; parity < 2; ++parity) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t grey = (x / 5) % 2 == parity ? 60 : 50;
      uint8_t* p = &rows[parity][size_t(x) * 4];
      p[0] = p[1] = p[2] = grey;
      p[3] = 255;
    }
  }
  for (int32_t y = 0; y < height; ++y) {
    std::copy(rows[(y / 5) % 2].begin(), rows[(y / 5) % 2].end(),
              pixels.pixels.begin() + ptrdiff_t(size_t(y) * rowBytes));
  }
  auto strip = std::make_shared<TImageStrip>();
  strip->cellwidth = width;
  strip->cellheight = height;
  strip->cells.push_back(std::move(pixels));
  strip->serial = NextImageSerial();
  return strip;
}
}  // namespace

// The squares are drawn as one picture of the whole surface, made once per surface size:
// thousands of rectangles per paint cost more than the whole character.
void DrawBackground() {
  static std::shared_ptr<TImageStrip> board;
  SetScale(1, 1);
  SetRotation(0);
  SetOrigin(0, 0);
  const TSurface* target = Target();
  const int32_t width = target ? SurfaceWidth(*target) : 0;
  const int32_t height = target ? SurfaceHeight(*target) : 0;
  SetColor(255, 255, 255);  // white leaves the squares' greys as they are
  if (width <= 0 || height <= 0) return;
  if (!board || board->cellwidth != width || board->cellheight != height) {
    board = Checkerboard(width, height);
  }
  DrawImage(*board, 0, 0, 0, 0, 0);
}

void PaintCanvas() {
  // The background covers every pixel opaquely, so clearing first would change nothing on
  // the surface and only cost a pass over it.
  DrawBackground();
  if (Character) Character->Draw();
}
