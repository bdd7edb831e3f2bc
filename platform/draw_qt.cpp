// The drawing layer on QPainter over a QImage (raster engine): works without a display.
#include <QPainter>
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

  const QImage* Find(const TTintKey& key) {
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
      bytes_ -= size_t(entry->second.sizeInBytes());
      index_.erase(entry->first);
      entry = entries_.erase(entry);
    }
  }

  // False once the cache has been destroyed at exit, when strips that outlive it still go.
  static inline bool alive = true;

  const QImage& Insert(const TTintKey& key, QImage image) {
    bytes_ += size_t(image.sizeInBytes());
    entries_.emplace_front(key, std::move(image));
    index_[key] = entries_.begin();
    // The newest entry always stays, however large, so that the caller's reference holds.
    while (bytes_ > BudgetBytes && entries_.size() > 1) {
      bytes_ -= size_t(entries_.back().second.sizeInBytes());
      index_.erase(entries_.back().first);
      entries_.pop_back();
    }
    return entries_.front().second;
  }

 private:
  std::list<std::pair<TTintKey, QImage>> entries_;
  std::unordered_map<TTintKey, std::list<std::pair<TTintKey, QImage>>::iterator, TTintKeyHash>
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
QImage TintedCell(const TRgbaImage& cell, uint8_t red, uint8_t green, uint8_t blue) {
  QImage straight(cell.width, cell.height, QImage::Format_RGBA8888);
  const uint32_t tint[3] = {red, green, blue};
  for (int32_t y = 0; y < cell.height; ++y) {
    const uint8_t* from = cell.pixels.data() + size_t(y) * size_t(cell.width) * 4;
    uint8_t* to = straight.scanLine(y);
    for (int32_t x = 0; x < cell.width; ++x, from += 4, to += 4) {
      for (int channel = 0; channel < 3; ++channel)
        to[channel] = uint8_t((from[channel] * tint[channel] + 127) / 255);
      to[3] = from[3];
    }
  }
  return straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Strips without a serial are not cached: two of them could not be told apart.
QImage CachedTintedCell(const TImageStrip& image, int32_t cell) {
  const TRgbaImage& pixels = image.cells[size_t(cell)];
  if (image.serial == 0) return TintedCell(pixels, State.red, State.green, State.blue);
  TTintKey key{image.serial, cell,
               uint32_t(State.red) << 16 | uint32_t(State.green) << 8 | State.blue};
  if (const QImage* found = TintCache.Find(key)) return *found;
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

// The cell as it covers `area` of the surface: each pixel whose centre maps into the cell
// takes the nearest texel, every other pixel is transparent. Mapping every pixel centre back
// in double precision keeps the edges exact however far the cell reaches past the surface,
// and the work stays bounded by the area drawn.
QImage Resample(const QImage& cell, const QTransform& inverse, const QRect& area) {
  QImage covered(area.size(), QImage::Format_ARGB32_Premultiplied);
  const double width = cell.width(), height = cell.height();
  const auto* texels = reinterpret_cast<const QRgb*>(cell.constBits());
  const qsizetype stride = cell.bytesPerLine() / qsizetype(sizeof(QRgb));
  for (int y = 0; y < area.height(); ++y) {
    const double cy = area.top() + y + 0.5;
    const double rowu = inverse.m21() * cy + inverse.dx();
    const double rowv = inverse.m22() * cy + inverse.dy();
    auto* out = reinterpret_cast<QRgb*>(covered.scanLine(y));
    for (int x = 0; x < area.width(); ++x) {
      const double cx = area.left() + x + 0.5;
      const double u = inverse.m11() * cx + rowu;
      const double v = inverse.m12() * cx + rowv;
      if (u >= 0 && u < width && v >= 0 && v < height)
        out[x] = texels[qsizetype(v) * stride + qsizetype(u)];
      else
        out[x] = 0;
    }
  }
  return covered;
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

  const QImage tinted = CachedTintedCell(image, cell);
  const QRect area = DeviceBounds(transform, tinted.size()).intersected(target->rect());
  if (area.isEmpty()) return;
  const QImage covered = Resample(tinted, transform.inverted(), area);
  QPainter painter(target);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawImage(area.topLeft(), covered);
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
