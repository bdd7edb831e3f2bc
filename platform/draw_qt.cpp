// The drawing layer on QPainter over a QImage (raster engine): works without a display.
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

#include "platform/draw_qt.h"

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
// A cell tinted and premultiplied, ready to blend; opaque when every texel has alpha 255,
// so that an unscaled copy can skip blending.
struct TTinted {
  QImage image;
  bool opaque = false;
};

// Tinted cells ready to draw, least recently used first out once the budget is spent.
struct TTintKey {
  uint64_t serial;
  int32_t cell;
  uint32_t rgb;
  bool operator==(const TTintKey&) const = default;
};

struct TTintKeyHash {
  size_t operator()(const TTintKey& key) const {
    return std::hash<uint64_t>()(key.serial * 0x9E3779B97F4A7C15ull ^
                                 (uint64_t(uint32_t(key.cell)) << 24) ^ key.rgb);
  }
};

class TTintCache {
 public:
  static constexpr size_t BudgetBytes = 64u << 20;

  const TTinted* Find(const TTintKey& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, found->second);
    return &found->second->second;
  }

  ~TTintCache() { alive = false; }

  void Forget(uint64_t serial) {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
      if (entry->first.serial != serial) {
        ++entry;
        continue;
      }
      bytes_ -= size_t(entry->second.image.sizeInBytes());
      index_.erase(entry->first);
      entry = entries_.erase(entry);
    }
  }

  // False once the cache has been destroyed at exit, when strips that outlive it still go.
  static inline bool alive = true;

  const TTinted& Insert(const TTintKey& key, TTinted tinted) {
    bytes_ += size_t(tinted.image.sizeInBytes());
    entries_.emplace_front(key, std::move(tinted));
    index_[key] = entries_.begin();
    // The newest entry always stays, however large, so that the caller's reference holds.
    while (bytes_ > BudgetBytes && entries_.size() > 1) {
      bytes_ -= size_t(entries_.back().second.image.sizeInBytes());
      index_.erase(entries_.back().first);
      entries_.pop_back();
    }
    return entries_.front().second;
  }

 private:
  std::list<std::pair<TTintKey, TTinted>> entries_;
  std::unordered_map<TTintKey, std::list<std::pair<TTintKey, TTinted>>::iterator, TTintKeyHash>
      index_;
  size_t bytes_ = 0;
};

TTintCache TintCache;
}  // namespace

void ForgetTintedCells(uint64_t serial) {
  if (TTintCache::alive) TintCache.Forget(serial);
}

namespace {

bool IsUsable(const TRgbaImage& cell) {
  return cell.width > 0 && cell.height > 0 &&
         cell.pixels.size() >= size_t(cell.width) * size_t(cell.height) * 4;
}

// Per-channel multiply by tint / 255, rounded; alpha stays.
TTinted TintedCell(const TRgbaImage& cell, uint8_t red, uint8_t green, uint8_t blue) {
  bool opaque = true;
  if (red == 255 && green == 255 && blue == 255) {
    // White leaves every channel as it is: the texels are premultiplied where they lie.
    for (size_t i = 3; i < cell.pixels.size() && opaque; i += 4) opaque = cell.pixels[i] == 255;
    const QImage straight(cell.pixels.data(), cell.width, cell.height, cell.width * 4,
                          QImage::Format_RGBA8888);
    return {straight.convertToFormat(QImage::Format_ARGB32_Premultiplied), opaque};
  }
  QImage straight(cell.width, cell.height, QImage::Format_RGBA8888);
  const uint32_t tint[3] = {red, green, blue};
  for (int32_t y = 0; y < cell.height; ++y) {
    const uint8_t* from = cell.pixels.data() + size_t(y) * size_t(cell.width) * 4;
    uint8_t* to = straight.scanLine(y);
    for (int32_t x = 0; x < cell.width; ++x, from += 4, to += 4) {
      for (int channel = 0; channel < 3; ++channel)
        to[channel] = uint8_t((from[channel] * tint[channel] + 127) / 255);
      to[3] = from[3];
      opaque = opaque && from[3] == 255;
    }
  }
  return {straight.convertToFormat(QImage::Format_ARGB32_Premultiplied), opaque};
}

// Strips without a serial are not cached: two of them could not be told apart.
TTinted CachedTintedCell(const TImageStrip& image, int32_t cell) {
  const TRgbaImage& pixels = image.cells[size_t(cell)];
  if (image.serial == 0) return TintedCell(pixels, State.red, State.green, State.blue);
  TTintKey key{image.serial, cell,
               uint32_t(State.red) << 16 | uint32_t(State.green) << 8 | State.blue};
  if (const TTinted* found = TintCache.Find(key)) return *found;
  return TintCache.Insert(key, TintedCell(pixels, State.red, State.green, State.blue));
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

// Source over destination, both premultiplied, rounded exactly as the raster engine does
// (x * a / 255 as (t + t / 256 + 128) / 256 per channel), so that pictures do not depend on
// which of the two blended them.
inline uint32_t ByteMul(uint32_t x, uint32_t a) {
  uint32_t t = (x & 0xff00ff) * a;
  t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
  t &= 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
  x &= 0xff00ff00;
  return x | t;
}

inline void BlendOver(QRgb& destination, QRgb source) {
  if (source >= 0xff000000u) {
    destination = source;
  } else if (source != 0) {
    destination = source + ByteMul(destination, qAlpha(~source));
  }
}

// The pixel columns [first, last] of one row whose centres may map into the cell: from
// solving 0 <= u < width and 0 <= v < height along the row, widened by a pixel on each side
// so that rounding never loses one. The caller still tests every pixel exactly, so the span
// only saves work and never changes a picture.
bool RowSpan(double m11, double rowu, double m12, double rowv, double width, double height,
             int left, int right, int& first, int& last) {
  double low = left + 0.5, high = right + 0.5;  // pixel centres
  auto limit = [&](double slope, double offset, double size) {
    if (slope == 0) {
      if (!(offset >= 0 && offset < size)) high = low - 1;
      return;
    }
    double a = (0 - offset) / slope, b = (size - offset) / slope;
    if (a > b) std::swap(a, b);
    low = std::max(low, a);
    high = std::min(high, b);
  };
  limit(m11, rowu, width);
  limit(m12, rowv, height);
  if (!(low <= high)) return false;
  first = int(std::max(double(left), std::floor(low - 0.5) - 1));
  last = int(std::min(double(right), std::ceil(high - 0.5) + 1));
  return first <= last;
}

// The cell blended onto the target where it covers `area`: each pixel whose centre maps
// into the cell takes the nearest texel. Mapping every pixel centre back in double precision
// keeps the edges exact however far the cell reaches past the surface, and the work stays
// bounded by the pixels the cell covers.
constexpr int kRun = 64;  // pixels

void BlendTransformed(QImage& target, const QImage& cell, const QTransform& inverse,
                      const QRect& area) {
  const double width = cell.width(), height = cell.height();
  const auto* texels = reinterpret_cast<const QRgb*>(cell.constBits());
  const qsizetype stride = cell.bytesPerLine() / qsizetype(sizeof(QRgb));
  uchar* bits = target.bits();
  const qsizetype targetStride = target.bytesPerLine();
  const double m11 = inverse.m11(), m12 = inverse.m12();
  // Texel positions are 32-bit so that they are computed on vector lanes; a cell is far
  // below that size (decoders refuse images above 256 MiB).
  if (qint64(stride) * cell.height() > INT32_MAX) return;
  const int32_t stride32 = int32_t(stride);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const double cy = y + 0.5;
    const double rowu = inverse.m21() * cy + inverse.dx();
    const double rowv = inverse.m22() * cy + inverse.dy();
    int first = 0, last = -1;
    if (!RowSpan(m11, rowu, m12, rowv, width, height, area.left(), area.right(), first, last))
      continue;
    auto* out = reinterpret_cast<QRgb*>(bits + qsizetype(y) * targetStride);
    // Texels are fetched for a run of pixels before any is blended: a shrunk, turned cell
    // reads a new cache line for nearly every pixel, and independent fetches overlap.
    for (int start = first; start <= last; start += kRun) {
      const int count = std::min(kRun, last - start + 1);
      QRgb fetched[kRun];
      for (int i = 0; i < count; ++i) {
        const double cx = start + i + 0.5;
        const double u = m11 * cx + rowu;
        const double v = m12 * cx + rowv;
        const bool inside = u >= 0 && u < width && v >= 0 && v < height;
        fetched[i] = inside ? texels[int32_t(v) * stride32 + int32_t(u)] : 0;
      }
      for (int i = 0; i < count; ++i) BlendOver(out[start + i], fetched[i]);
    }
  }
}

// An unscaled, unturned cell at whole-pixel offset (dx, dy): texel (x - dx, y - dy) for each
// pixel of area, rows copied outright when the cell is opaque.
void BlendTranslated(QImage& target, const TTinted& cell, int dx, int dy, const QRect& area) {
  const qsizetype stride = cell.image.bytesPerLine() / qsizetype(sizeof(QRgb));
  const auto* texels = reinterpret_cast<const QRgb*>(cell.image.constBits());
  uchar* bits = target.bits();
  const qsizetype targetStride = target.bytesPerLine();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* from = texels + qsizetype(y - dy) * stride + (area.left() - dx);
    auto* out = reinterpret_cast<QRgb*>(bits + qsizetype(y) * targetStride) + area.left();
    if (cell.opaque) {
      std::memcpy(out, from, size_t(area.width()) * sizeof(QRgb));
    } else {
      for (int x = 0; x < area.width(); ++x) BlendOver(out[x], from[x]);
    }
  }
}

QImage* TargetImage() {
  if (!State.target || State.target->image.isNull()) return nullptr;
  return &State.target->image;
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

// Written straight into the pixels: the rectangle is axis-aligned and opaque, and the
// checkerboard draws thousands of them per paint. A pixel is covered when its centre is.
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
  if (x0 >= x1 || y0 >= y1) return;
  const QRgb fill = qRgb(State.red, State.green, State.blue);
  for (int64_t row = y0; row < y1; ++row) {
    auto* pixels = reinterpret_cast<QRgb*>(image->scanLine(int(row)));
    std::fill(pixels + x0, pixels + x1, fill);
  }
}

void DrawImage(const TImageStrip& image, float x, float y, int32_t cell) {
  DrawImage(image, x, y, cell, image.handlex, image.handley);
}

void DrawImage(const TImageStrip& image, float x, float y, int32_t cell, float handlex,
               float handley) {
  QImage* target = TargetImage();
  if (!target || cell < 0 || size_t(cell) >= image.cells.size()) return;
  const TRgbaImage& pixels = image.cells[size_t(cell)];
  if (!IsUsable(pixels)) return;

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

  const TTinted tinted = CachedTintedCell(image, cell);
  const QRect area = DeviceBounds(transform, tinted.image.size()).intersected(target->rect());
  if (area.isEmpty()) return;
  // Whole-pixel placement at scale 1 maps pixel centres to texel centres, so the texel of a
  // pixel is found by subtraction (the background is drawn this way every paint).
  if (transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
      transform.dy() == std::floor(transform.dy())) {
    const int dx = int(transform.dx()), dy = int(transform.dy());
    const QRect covered =
        area.intersected(QRect(dx, dy, tinted.image.width(), tinted.image.height()));
    if (!covered.isEmpty()) BlendTranslated(*target, tinted, dx, dy, covered);
    return;
  }
  BlendTransformed(*target, tinted.image, transform.inverted(), area);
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
