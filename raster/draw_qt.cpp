// The drawing layer's entry points over a QImage: cells are tinted by tint_cache
// and laid pixel by pixel by resample, with no display needed.
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "raster/draw_qt.h"
#include "raster/resample.h"
#include "raster/tint_cache.h"

struct TSurface {
  QImage image;
};

namespace {
QImage* ImageOf(TSurface& surface) {
  return surface.image.isNull() ? nullptr : &surface.image;
}

// The cell's pixels when the index is valid and every pixel is there; else nothing to draw.
const TRgbaImage* UsableCell(const TImageStrip& image, int32_t cell) {
  if (cell < 0 || size_t(cell) >= image.cells.size()) return nullptr;
  const TRgbaImage& pixels = image.cells[size_t(cell)];
  const bool usable = pixels.width > 0 && pixels.height > 0 &&
                      pixels.pixels.size() >= size_t(pixels.width) * size_t(pixels.height) * 4;
  return usable ? &pixels : nullptr;
}

std::shared_ptr<const TTinted> Tinted(const TPainter& painter, const TImageStrip& image,
                                      int32_t cell) {
  return TintedCell(image, cell, painter.red, painter.green, painter.blue);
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

void Clear(const TPainter& painter) {
  if (QImage* image = ImageOf(painter.surface))
    image->fill(qRgb(painter.clearRed, painter.clearGreen, painter.clearBlue));
}

// A pixel is covered when its centre is.
void DrawRect(const TPainter& painter, float x, float y, float width, float height) {
  QImage* image = ImageOf(painter.surface);
  if (!image) return;
  double left = double(painter.originX) + x, top = double(painter.originY) + y;
  double right = left + width, bottom = top + height;
  if (!(left < right) || !(top < bottom)) return;  // empty, inverted or not a number
  int64_t x0 = FirstCoveredPixel(left, image->width());
  int64_t x1 = FirstCoveredPixel(right, image->width());
  int64_t y0 = FirstCoveredPixel(top, image->height());
  int64_t y1 = FirstCoveredPixel(bottom, image->height());
  if (x0 >= x1) return;
  const QRgb fill = qRgb(painter.red, painter.green, painter.blue);
  for (int64_t row = y0; row < y1; ++row) {
    auto* pixels = reinterpret_cast<QRgb*>(image->scanLine(int(row)));
    std::fill(pixels + x0, pixels + x1, fill);
  }
}

void DrawImage(const TPainter& painter, const TImageStrip& image, float x, float y, int32_t cell,
               float handlex, float handley) {
  QImage* target = ImageOf(painter.surface);
  if (!target || !UsableCell(image, cell)) return;
  QTransform transform;
  transform.translate(double(painter.originX) + x, double(painter.originY) + y);
  transform.rotate(painter.rotation);
  transform.scale(painter.scaleX, painter.scaleY);
  transform.translate(-double(handlex), -double(handley));
  const double values[] = {transform.m11(), transform.m12(), transform.m21(),
                           transform.m22(), transform.dx(),  transform.dy()};
  for (double value : values)
    if (!std::isfinite(value)) return;
  // A cell squeezed to no area covers no pixel.
  if (transform.determinant() == 0) return;
  DrawTransformed(*target, *Tinted(painter, image, cell), transform);
}

void DrawImageRepeatedDown(const TPainter& painter, const TImageStrip& image, float x, float y,
                           int32_t cell) {
  QImage* target = ImageOf(painter.surface);
  if (!target || !UsableCell(image, cell)) return;
  const double left = std::floor(double(painter.originX) + x);
  const double top = std::floor(double(painter.originY) + y);
  // Far outside the surface nothing is covered; the limits keep the arithmetic in range.
  if (!(left > -(1 << 30) && left < (1 << 30) && top > -(1 << 30) && top < (1 << 30))) return;
  const std::shared_ptr<const TTinted> held = Tinted(painter, image, cell);
  const TTinted& tinted = *held;
  // From the first band that reaches the surface, in the same phase as from top.
  const int64_t rows = tinted.pixels.height();
  const int64_t first = top < 0 ? int64_t(top) + int64_t(-top) / rows * rows : int64_t(top);
  for (int64_t band = first; band < target->height(); band += rows)
    DrawTranslated(*target, tinted, int(left), int(band));
}

void ReadPixels(const TSurface& surface, int32_t x, int32_t y, int32_t width, int32_t height,
                uint8_t* out) {
  if (width <= 0 || height <= 0 || !out) return;
  const QImage* image = surface.image.isNull() ? nullptr : &surface.image;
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
