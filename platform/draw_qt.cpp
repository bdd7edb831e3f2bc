// The drawing layer's state and entry points over a QImage: cells are tinted by tint_cache
// and laid pixel by pixel by resample, with no display needed.
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/draw_qt.h"
#include "platform/resample.h"
#include "platform/tint_cache.h"

namespace {
struct TDrawState {
  TSurface* target = nullptr;
  float originx = 0, originy = 0;  // surface pixels
  float scalex = 1, scaley = 1;
  float rotation = 0;  // degrees, clockwise on screen
  uint8_t red = 255, green = 255, blue = 255;
  uint8_t clearred = 0, cleargreen = 0, clearblue = 0;
};

TDrawState State;
}  // namespace

struct TSurface {
  QImage image;

  // A surface that goes away stops being the target, so no drawing call can reach freed pixels.
  ~TSurface() {
    if (State.target == this) State.target = nullptr;
  }
};

namespace {
QImage* TargetImage() {
  if (!State.target || State.target->image.isNull()) return nullptr;
  return &State.target->image;
}

// The cell's pixels when the index is valid and every pixel is there; else nothing to draw.
const TRgbaImage* UsableCell(const TImageStrip& image, int32_t cell) {
  if (cell < 0 || size_t(cell) >= image.cells.size()) return nullptr;
  const TRgbaImage& pixels = image.cells[size_t(cell)];
  const bool usable = pixels.width > 0 && pixels.height > 0 &&
                      pixels.pixels.size() >= size_t(pixels.width) * size_t(pixels.height) * 4;
  return usable ? &pixels : nullptr;
}

const TTinted& Tinted(const TImageStrip& image, int32_t cell, TTinted& uncached) {
  return TintedCell(image, cell, State.red, State.green, State.blue, uncached);
}

// First pixel column (or row) whose centre lies at or after edge.
int64_t FirstCoveredPixel(double edge, int64_t limit) {
  return int64_t(std::clamp(std::ceil(edge - 0.5), 0.0, double(limit)));
}
}  // namespace

QImage& SurfaceImage(TSurface& surface) {
  return surface.image;
}

std::shared_ptr<TSurface> CreateSurface(int32_t width, int32_t height) {
  auto surface = std::make_shared<TSurface>();
  if (width > 0 && height > 0) {
    surface->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    surface->image.fill(qRgb(0, 0, 0));
  }
  return surface;
}

int32_t SurfaceWidth(const TSurface& surface) {
  return surface.image.width();
}
int32_t SurfaceHeight(const TSurface& surface) {
  return surface.image.height();
}

void SetTarget(TSurface* surface) {
  State.target = surface;
}
TSurface* Target() {
  return State.target;
}

void SetOrigin(float x, float y) {
  State.originx = x;
  State.originy = y;
}

void SetScale(float sx, float sy) {
  State.scalex = sx;
  State.scaley = sy;
}

void SetRotation(float degrees) {
  State.rotation = degrees;
}

void SetColor(uint8_t r, uint8_t g, uint8_t b) {
  State.red = r;
  State.green = g;
  State.blue = b;
}

void SetClearColor(uint8_t r, uint8_t g, uint8_t b) {
  State.clearred = r;
  State.cleargreen = g;
  State.clearblue = b;
}

void Clear() {
  if (QImage* image = TargetImage())
    image->fill(qRgb(State.clearred, State.cleargreen, State.clearblue));
}

// A pixel is covered when its centre is.
void DrawRect(float x, float y, float width, float height) {
  QImage* image = TargetImage();
  if (!image) return;
  double left = double(State.originx) + x, top = double(State.originy) + y;
  double right = left + width, bottom = top + height;
  if (!(left < right) || !(top < bottom)) return;  // empty, inverted or not a number
  int64_t x0 = FirstCoveredPixel(left, image->width());
  int64_t x1 = FirstCoveredPixel(right, image->width());
  int64_t y0 = FirstCoveredPixel(top, image->height());
  int64_t y1 = FirstCoveredPixel(bottom, image->height());
  if (x0 >= x1) return;
  const QRgb fill = qRgb(State.red, State.green, State.blue);
  for (int64_t row = y0; row < y1; ++row) {
    auto* pixels = reinterpret_cast<QRgb*>(image->scanLine(int(row)));
    std::fill(pixels + x0, pixels + x1, fill);
  }
}

void DrawImage(const TImageStrip& image, float x, float y, int32_t cell, float handlex,
               float handley) {
  QImage* target = TargetImage();
  if (!target || !UsableCell(image, cell)) return;
  QTransform transform;
  transform.translate(double(State.originx) + x, double(State.originy) + y);
  transform.rotate(State.rotation);
  transform.scale(State.scalex, State.scaley);
  transform.translate(-double(handlex), -double(handley));
  const double values[] = {transform.m11(), transform.m12(), transform.m21(),
                           transform.m22(), transform.dx(),  transform.dy()};
  for (double value : values)
    if (!std::isfinite(value)) return;
  // A cell squeezed to no area covers no pixel.
  if (transform.determinant() == 0) return;
  TTinted uncached;
  DrawTransformed(*target, Tinted(image, cell, uncached), transform);
}

void DrawImageRepeatedDown(const TImageStrip& image, float x, float y, int32_t cell) {
  QImage* target = TargetImage();
  if (!target || !UsableCell(image, cell)) return;
  const double left = std::floor(double(State.originx) + x);
  const double top = std::floor(double(State.originy) + y);
  // Far outside the surface nothing is covered; the limits keep the arithmetic in range.
  if (!(left > -(1 << 30) && left < (1 << 30) && top > -(1 << 30) && top < (1 << 30))) return;
  TTinted uncached;
  const TTinted& tinted = Tinted(image, cell, uncached);
  // From the first band that reaches the surface, in the same phase as from top.
  const int64_t rows = tinted.pixels.height();
  const int64_t first = top < 0 ? int64_t(top) + int64_t(-top) / rows * rows : int64_t(top);
  for (int64_t band = first; band < target->height(); band += rows)
    DrawTranslated(*target, tinted, int(left), int(band));
}

void ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* out) {
  if (width <= 0 || height <= 0 || !out) return;
  const QImage* image = TargetImage();
  for (int64_t row = 0; row < height; ++row) {
    int64_t sy = int64_t(y) + row;
    bool rowInside = image && sy >= 0 && sy < image->height();
    const auto* line =
        rowInside ? reinterpret_cast<const QRgb*>(image->constScanLine(int(sy))) : nullptr;
    for (int64_t column = 0; column < width; ++column, out += 4) {
      int64_t sx = int64_t(x) + column;
      if (!line || sx < 0 || sx >= image->width()) {
        std::memset(out, 0, 4);
        continue;
      }
      QRgb pixel = qUnpremultiply(line[sx]);
      out[0] = uint8_t(qRed(pixel));
      out[1] = uint8_t(qGreen(pixel));
      out[2] = uint8_t(qBlue(pixel));
      out[3] = uint8_t(qAlpha(pixel));
    }
  }
}
