#include "raster/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// x * a / 255 per channel of a premultiplied pixel, rounded exactly as the raster engine does
// ((t + t / 256 + 128) / 256), so that pictures do not depend on which of the two blended them.
inline uint32_t ByteMul(uint32_t x, uint32_t a) {
  uint32_t t = (x & 0xff00ff) * a;
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  t &= 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
  x &= 0xff00ff00;
  return x | t;
}

// Source over destination, both premultiplied.
inline void BlendOver(QRgb& destination, QRgb source) {
  if (source >= 0xff000000u) {
    destination = source;
  } else if (source != 0) {
    destination = source + ByteMul(destination, qAlpha(~source));
  }
}

QRgb* Row(QImage& image, int y) {
  return reinterpret_cast<QRgb*>(image.scanLine(y));
}

const QRgb* Row(const QImage& image, int y) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// The pixels that the transformed cell may touch, one pixel wider on every side so that
// rounding never loses a pixel whose centre lies inside; clamped before conversion, because
// at the largest zoom a cell reaches far past any integer range that matters.
QRect DeviceBounds(const QTransform& transform, QSize cell) {
  const QRectF bounds = transform.mapRect(QRectF(QPointF(0, 0), QSizeF(cell)));
  static constexpr double limit = 1 << 24;
  auto clamped = [](double value) { return int(std::clamp(value, -limit, limit)); };
  return QRect(
      QPoint(clamped(std::floor(bounds.left()) - 1), clamped(std::floor(bounds.top()) - 1)),
      QPoint(clamped(std::ceil(bounds.right()) + 1), clamped(std::ceil(bounds.bottom()) + 1)));
}

// Narrows [low, high], pixel centres along a row, to those where 0 <= slope * cx + offset <
// size; empty (high below low) when there are none.
void Narrow(double slope, double offset, double size, double& low, double& high) {
  if (slope == 0) {
    if (!(offset >= 0 && offset < size)) high = low - 1;
    return;
  }
  double a = -offset / slope, b = (size - offset) / slope;
  if (a > b) std::swap(a, b);
  low = std::max(low, a);
  high = std::min(high, b);
}

// Pixel (x, y) has its centre (x + 0.5, y + 0.5) mapped by inverse to
// u = m11 * cx + (m21 * cy + dx), v = m12 * cx + (m22 * cy + dy): each product rounded on its
// own (see CMakeLists.txt), and the texel taken is (floor(u), floor(v)) when inside the cell.
// Each row visits only the columns whose centres may lie inside, widened by a pixel on each
// side against rounding; every pixel visited is still tested exactly, so that span saves
// work on a turned cell's bounding box and never changes a picture.
void BlendMapped(QImage& target, const QImage& cell, const QTransform& inverse, const QRect& area) {
  const double width = cell.width(), height = cell.height();
  const auto* texels = reinterpret_cast<const QRgb*>(cell.constBits());
  const qsizetype stride = cell.bytesPerLine() / qsizetype(sizeof(QRgb));
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const double cy = y + 0.5;
    const double rowu = inverse.m21() * cy + inverse.dx();
    const double rowv = inverse.m22() * cy + inverse.dy();
    double low = area.left() + 0.5, high = area.right() + 0.5;
    Narrow(inverse.m11(), rowu, width, low, high);
    Narrow(inverse.m12(), rowv, height, low, high);
    if (!(low <= high)) continue;
    const int first = int(std::max(double(area.left()), std::floor(low - 0.5) - 1));
    const int last = int(std::min(double(area.right()), std::ceil(high - 0.5) + 1));
    QRgb* out = Row(target, y);
    for (int x = first; x <= last; ++x) {
      const double cx = x + 0.5;
      const double u = inverse.m11() * cx + rowu;
      const double v = inverse.m12() * cx + rowv;
      if (u >= 0 && u < width && v >= 0 && v < height)
        BlendOver(out[x], texels[qsizetype(v) * stride + qsizetype(u)]);
    }
  }
}
}  // namespace

void DrawTransformed(QImage& target, const TTinted& cell, const QTransform& transform) {
  const QRect area = DeviceBounds(transform, cell.pixels.size()).intersected(target.rect());
  if (area.isEmpty()) return;
  // Whole-pixel placement at scale 1 maps pixel centres to texel centres, so the texel of a
  // pixel is found by subtraction (the background is drawn this way every paint).
  if (transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
      transform.dy() == std::floor(transform.dy())) {
    DrawTranslated(target, cell, int(transform.dx()), int(transform.dy()));
    return;
  }
  BlendMapped(target, cell.pixels, transform.inverted(), area);
}

void DrawTranslated(QImage& target, const TTinted& cell, int dx, int dy) {
  const QRect area = QRect(QPoint(dx, dy), cell.pixels.size()).intersected(target.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* from = Row(cell.pixels, y - dy) + (area.left() - dx);
    QRgb* out = Row(target, y) + area.left();
    if (cell.opaque) {
      std::memcpy(out, from, size_t(area.width()) * sizeof(QRgb));
    } else {
      for (int i = 0; i < area.width(); ++i) BlendOver(out[i], from[i]);
    }
  }
}
