// The drawing layer on QPainter over a QImage (raster engine): works without a display.
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "platform/draw_qt.h"
#include "platform/memory.h"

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

  // The band laid last by DrawImageRepeatedDown and the pixels drawn over it since. Laying the
  // same opaque band at the same place again only has to cover those pixels: a character
  // playing on the canvas covers a small part of it, and the rest still shows the band.
  struct TLaidBand {
    uint64_t serial = 0;  // of the strip; 0 when no band is known to lie there
    int32_t cell = 0;
    uint32_t rgb = 0;
    int32_t left = 0;
    int64_t top = 0;
    bool operator==(const TLaidBand&) const = default;
  } laid;
  QRect drawnOver;
  // The image's key after the drawing layer last wrote to it: a write from elsewhere (a
  // painter on the image) changes the key, and then nothing is known about the pixels.
  qint64 keyAfterDrawing = 0;

  // A surface that goes away stops being the target, so no drawing call can reach freed pixels.
  ~TSurface() {
    if (State.target == this) State.target = nullptr;
  }
};

namespace {
// A cell tinted and premultiplied, ready to blend, rows packed without padding and followed by
// one transparent texel: a pixel outside the cell reads that texel, so fetching needs no
// branch. Opaque when every texel has alpha 255, so that an unscaled copy can skip blending.
struct TTinted {
  std::vector<QRgb> texels;  // width * height + 1
  int32_t width = 0, height = 0;
  bool opaque = false;

  size_t Bytes() const { return texels.size() * sizeof(QRgb); }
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
      bytes_ -= entry->second.Bytes();
      index_.erase(entry->first);
      entry = entries_.erase(entry);
    }
  }

  // False once the cache has been destroyed at exit, when strips that outlive it still go.
  static inline bool alive = true;

  const TTinted& Insert(const TTintKey& key, TTinted tinted) {
    bytes_ += tinted.Bytes();
    entries_.emplace_front(key, std::move(tinted));
    index_[key] = entries_.begin();
    // The newest entry always stays, however large, so that the caller's reference holds.
    while (bytes_ > BudgetBytes && entries_.size() > 1) {
      bytes_ -= entries_.back().second.Bytes();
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

TTinted Packed(const QImage& premultiplied, bool opaque) {
  TTinted tinted;
  tinted.width = premultiplied.width();
  tinted.height = premultiplied.height();
  tinted.opaque = opaque;
  tinted.texels.resize(size_t(tinted.width) * size_t(tinted.height) + 1);
  for (int32_t y = 0; y < tinted.height; ++y) {
    std::memcpy(&tinted.texels[size_t(y) * size_t(tinted.width)], premultiplied.constScanLine(y),
                size_t(tinted.width) * sizeof(QRgb));
  }
  tinted.texels.back() = 0;
  return tinted;
}

// Per-channel multiply by tint / 255, rounded; alpha stays.
TTinted TintedCell(const TRgbaImage& cell, uint8_t red, uint8_t green, uint8_t blue) {
  bool opaque = true;
  if (red == 255 && green == 255 && blue == 255) {
    // White leaves every channel as it is: the texels are premultiplied where they lie.
    for (size_t i = 3; i < cell.pixels.size() && opaque; i += 4) opaque = cell.pixels[i] == 255;
    const QImage straight(cell.pixels.data(), cell.width, cell.height, cell.width * 4,
                          QImage::Format_RGBA8888);
    return Packed(straight.convertToFormat(QImage::Format_ARGB32_Premultiplied), opaque);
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
  return Packed(straight.convertToFormat(QImage::Format_ARGB32_Premultiplied), opaque);
}

// Strips without a serial are not cached: two of them could not be told apart, so their
// cell is tinted into `uncached`.
const TTinted& CachedTintedCell(const TImageStrip& image, int32_t cell, TTinted& uncached) {
  const TRgbaImage& pixels = image.cells[size_t(cell)];
  if (image.serial == 0) {
    uncached = TintedCell(pixels, State.red, State.green, State.blue);
    return uncached;
  }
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

// The same without tests on alpha: an opaque source makes the multiplier 0 and a transparent
// one makes it 255, which leaves every channel as it was, so the result is the same.
inline QRgb Over(QRgb destination, QRgb source) {
  return source + ByteMul(destination, qAlpha(~source));
}

inline void BlendOver(QRgb& destination, QRgb source) {
  if (source >= 0xff000000u) {
    destination = source;
  } else if (source != 0) {
    destination = Over(destination, source);
  }
}

// `count` sources laid over as many destination pixels. Four at a time on vector lanes where
// there are some; the arithmetic is the scalar one per channel, which never exceeds 16 bits.
void BlendRun(QRgb* out, const QRgb* source, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i ones = _mm_set1_epi32(-1);
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    // 255 - alpha of each source in both 16-bit halves of its lane, then in all four channels.
    __m128i inverse = _mm_srli_epi32(_mm_xor_si128(s, ones), 24);
    inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
    const __m128i lowA = _mm_unpacklo_epi32(inverse, inverse);
    const __m128i highA = _mm_unpackhi_epi32(inverse, inverse);
    __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), lowA);
    __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), highA);
    low = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), half), 8);
    high = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), half), 8);
    const __m128i blended = _mm_add_epi8(s, _mm_packus_epi16(low, high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blended);
  }
#endif
  for (; i < count; ++i) BlendOver(out[i], source[i]);
}

// The pixel columns [first, last] of one row whose centres may map into the cell: from
// solving 0 <= u < width and 0 <= v < height along the row, widened by a pixel on each side
// so that rounding never loses one. The caller still tests every pixel exactly, so the span
// only saves work and never changes a picture.
// Dividing by a slope is multiplying by its reciprocal, worked out once per cell: that can
// move a limit by a few units in the last place, far within the pixel of margin.
struct TSlope {
  double slope, reciprocal;
  explicit TSlope(double value) : slope(value), reciprocal(value == 0 ? 0 : 1 / value) {}
};

bool RowSpan(TSlope m11, double rowu, TSlope m12, double rowv, double width, double height,
             int left, int right, int& first, int& last) {
  double low = left + 0.5, high = right + 0.5;  // pixel centres
  auto limit = [&](TSlope slope, double offset, double size) {
    if (slope.slope == 0) {
      if (!(offset >= 0 && offset < size)) high = low - 1;
      return;
    }
    double a = (0 - offset) * slope.reciprocal, b = (size - offset) * slope.reciprocal;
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

constexpr int kRun = 64;  // pixels of a run whose texels are fetched together

// One row of a transformed cell: pixel centre cx maps to u = m11 * cx + rowu and
// v = m12 * cx + rowv in the cell, computed in double precision exactly as written; the
// texel is texels[int(v) * stride + int(u)] when 0 <= u < width and 0 <= v < height, else
// texels[outside], which is transparent. Pixel centres x + 0.5 are exact in double, so
// stepping them by whole numbers on vector lanes gives the very same u and v.
struct TRowMap {
  const QRgb* texels;
  double m11, rowu, m12, rowv;
  double width, height;  // texels
  int32_t stride, outside;
};

// Texel indices of `count` pixels from column `start`, two at a time on vector lanes where
// there are some.
void TexelPositions(const TRowMap& map, int start, int count, int32_t* where) {
  int i = 0;
#if defined(__SSE2__)
  const __m128d m11s = _mm_set1_pd(map.m11), m12s = _mm_set1_pd(map.m12);
  const __m128d rowus = _mm_set1_pd(map.rowu), rowvs = _mm_set1_pd(map.rowv);
  const __m128d widths = _mm_set1_pd(map.width), heights = _mm_set1_pd(map.height);
  const __m128d zero = _mm_setzero_pd(), two = _mm_set1_pd(2);
  const __m128d strides = _mm_set1_pd(map.stride);
  const __m128i outsides = _mm_set1_epi32(map.outside);
  __m128d cx = _mm_set_pd(double(start) + 1.5, double(start) + 0.5);
  for (; i + 2 <= count; i += 2, cx = _mm_add_pd(cx, two)) {
    const __m128d u = _mm_add_pd(_mm_mul_pd(m11s, cx), rowus);
    const __m128d v = _mm_add_pd(_mm_mul_pd(m12s, cx), rowvs);
    const __m128d inside = _mm_and_pd(_mm_and_pd(_mm_cmpge_pd(u, zero), _mm_cmplt_pd(u, widths)),
                                      _mm_and_pd(_mm_cmpge_pd(v, zero), _mm_cmplt_pd(v, heights)));
    // Truncation is the floor here, u and v being at least 0 wherever the result is kept;
    // the index (below the texel count) is exact in double.
    const __m128d row = _mm_cvtepi32_pd(_mm_cvttpd_epi32(v));
    const __m128d column = _mm_cvtepi32_pd(_mm_cvttpd_epi32(u));
    const __m128i index = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(row, strides), column));
    const __m128i keep = _mm_shuffle_epi32(_mm_castpd_si128(inside), _MM_SHUFFLE(3, 3, 2, 0));
    const __m128i chosen =
        _mm_or_si128(_mm_and_si128(keep, index), _mm_andnot_si128(keep, outsides));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(where + i), chosen);
  }
#endif
  for (; i < count; ++i) {
    const double cx = double(start + i) + 0.5;
    const double u = map.m11 * cx + map.rowu;
    const double v = map.m12 * cx + map.rowv;
    const bool inside = u >= 0 && u < map.width && v >= 0 && v < map.height;
    where[i] = inside ? int32_t(v) * map.stride + int32_t(u) : map.outside;
  }
}

// Pixels first..last of row `out`, in runs whose texel positions are all worked out before
// any texel is read, and whose texels are all read before any is blended: a shrunk, turned
// cell reads a new cache line for nearly every pixel, and reads that depend on nothing else
// overlap.
void BlendRowPortable(QRgb* out, const TRowMap& map, int first, int last) {
  for (int start = first; start <= last; start += kRun) {
    const int count = std::min(kRun, last - start + 1);
    int32_t where[kRun];
    TexelPositions(map, start, count, where);
    QRgb fetched[kRun];
    for (int i = 0; i < count; ++i) fetched[i] = map.texels[where[i]];
    BlendRun(out + start, fetched, count);
  }
}

// The rows of area whose pixel centres may map into the cell: row y maps pixel centre cx to
// u = m11 * cx + rowu and v = m12 * cx + rowv with rowu = m21 * cy + dx, rowv = m22 * cy + dy.
template <typename TBlendRow>
void ForEachCoveredRow(uchar* bits, qsizetype stride, TRowMap map, const QTransform& inverse,
                       const QRect& area, TBlendRow blendRow) {
  const TSlope m11(map.m11), m12(map.m12);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const double cy = y + 0.5;
    map.rowu = inverse.m21() * cy + inverse.dx();
    map.rowv = inverse.m22() * cy + inverse.dy();
    int first = 0, last = -1;
    if (!RowSpan(m11, map.rowu, m12, map.rowv, map.width, map.height, area.left(), area.right(),
                 first, last))
      continue;
    blendRow(reinterpret_cast<QRgb*>(bits + qsizetype(y) * stride), map, first, last);
  }
}

void BlendCellPortable(uchar* bits, qsizetype stride, const TRowMap& map, const QTransform& inverse,
                       const QRect& area) {
  ForEachCoveredRow(bits, stride, map, inverse, area, BlendRowPortable);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define CHARMAKER_ROW_AVX2 1
// Eight sources laid over eight destination pixels, with BlendRun's arithmetic per channel.
__attribute__((target("avx2"))) inline __m256i OverAvx2(__m256i s, __m256i d) {
  const __m256i zeroes = _mm256_setzero_si256(), half = _mm256_set1_epi16(0x80);
  // 255 - alpha of each source in both 16-bit halves of its lane, then in all four channels.
  __m256i inverse = _mm256_srli_epi32(_mm256_xor_si256(s, _mm256_set1_epi32(-1)), 24);
  inverse = _mm256_or_si256(inverse, _mm256_slli_epi32(inverse, 16));
  __m256i low =
      _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zeroes), _mm256_unpacklo_epi32(inverse, inverse));
  __m256i high =
      _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zeroes), _mm256_unpackhi_epi32(inverse, inverse));
  low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), half),
                          8);
  high = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), half), 8);
  return _mm256_add_epi8(s, _mm256_packus_epi16(low, high));
}

// The same eight pixels at a time on processors with 256-bit integer lanes: positions on four
// double lanes, texels read one by one, blended by OverAvx2. No fused multiply-add is
// enabled here, so u and v round exactly as the portable code's. The whole cell is one
// call, so that the constants are set up once rather than once per row.
__attribute__((target("avx2"))) void BlendCellAvx2(uchar* bits, qsizetype stride,
                                                   const TRowMap& cell, const QTransform& inverse,
                                                   const QRect& area) {
  const __m256d m11s = _mm256_set1_pd(cell.m11), m12s = _mm256_set1_pd(cell.m12);
  const __m256d widths = _mm256_set1_pd(cell.width), heights = _mm256_set1_pd(cell.height);
  const __m256d zero = _mm256_setzero_pd(), four = _mm256_set1_pd(4);
  const __m128i strides = _mm_set1_epi32(cell.stride), outsides = _mm_set1_epi32(cell.outside);
  const __m256i ones = _mm256_set1_epi32(-1);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i outsides8 = _mm256_set1_epi32(cell.outside);
  const __m256d steps = _mm256_setr_pd(0.5, 1.5, 2.5, 3.5);
  const QRgb* texels = cell.texels;

  auto blendRow = [&](QRgb * out, const TRowMap& map, int first, int last)
      __attribute__((target("avx2"))) {
    const __m256d rowus = _mm256_set1_pd(map.rowu), rowvs = _mm256_set1_pd(map.rowv);
    auto positions = [&](__m256d cx) __attribute__((target("avx2"))) {
      const __m256d u = _mm256_add_pd(_mm256_mul_pd(m11s, cx), rowus);
      const __m256d v = _mm256_add_pd(_mm256_mul_pd(m12s, cx), rowvs);
      const __m256d inside = _mm256_and_pd(
          _mm256_and_pd(_mm256_cmp_pd(u, zero, _CMP_GE_OQ), _mm256_cmp_pd(u, widths, _CMP_LT_OQ)),
          _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_GE_OQ), _mm256_cmp_pd(v, heights, _CMP_LT_OQ)));
      const __m128i index =
          _mm_add_epi32(_mm_mullo_epi32(_mm256_cvttpd_epi32(v), strides), _mm256_cvttpd_epi32(u));
      const __m128 keep = _mm_shuffle_ps(_mm256_castps256_ps128(_mm256_castpd_ps(inside)),
                                         _mm256_extractf128_ps(_mm256_castpd_ps(inside), 1),
                                         _MM_SHUFFLE(2, 0, 2, 0));
      return _mm_blendv_epi8(outsides, index, _mm_castps_si128(keep));
    };
    // Eight pixels from column x; lanes outside `used` take the transparent texel.
    auto texelsAt = [&](int x, __m256i used) __attribute__((target("avx2"))) {
      const __m256d cx = _mm256_add_pd(_mm256_set1_pd(double(x)), steps);
      const __m128i low4 = positions(cx);
      const __m128i high4 = positions(_mm256_add_pd(cx, four));
      alignas(32) int32_t where[8];
      _mm256_store_si256(reinterpret_cast<__m256i*>(where),
                         _mm256_blendv_epi8(outsides8, _mm256_set_m128i(high4, low4), used));
      return _mm256_setr_epi32(int(texels[where[0]]), int(texels[where[1]]), int(texels[where[2]]),
                               int(texels[where[3]]), int(texels[where[4]]), int(texels[where[5]]),
                               int(texels[where[6]]), int(texels[where[7]]));
    };
    int x = first;
    for (; x + 7 <= last; x += 8) {
      auto* row = reinterpret_cast<__m256i*>(out + x);
      const __m256i s = texelsAt(x, ones);
      _mm256_storeu_si256(row, OverAvx2(s, _mm256_loadu_si256(row)));
    }
    if (x > last) return;
    const int left = last - x + 1;  // 1..7 pixels
    if (last >= 7) {
      // The last eight pixels of the row span, those already done taking the transparent
      // texel, which leaves them exactly as they are: whole stores, no masked ones.
      const int start = last - 7;
      const __m256i used = _mm256_cmpgt_epi32(lanes, _mm256_set1_epi32(7 - left));
      auto* row = reinterpret_cast<__m256i*>(out + start);
      const __m256i s = texelsAt(start, used);
      _mm256_storeu_si256(row, OverAvx2(s, _mm256_loadu_si256(row)));
      return;
    }
    // Near the left edge of the surface: lanes past the last pixel neither read nor write.
    const __m256i used = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lanes);
    int* row = reinterpret_cast<int*>(out + x);
    const __m256i s = texelsAt(x, used);
    _mm256_maskstore_epi32(row, used, OverAvx2(s, _mm256_maskload_epi32(row, used)));
  };
  ForEachCoveredRow(bits, stride, cell, inverse, area, blendRow);
}

#define CHARMAKER_AVX512 "avx512f,avx512vl,avx512bw,avx512dq"
// ForEachCoveredRow with the spans of eight rows worked out at once: RowSpan's arithmetic
// and comparisons, lane by lane in the same order, so that every row gets the very span
// that RowSpan gives it.
template <typename TBlendRow>
__attribute__((target(CHARMAKER_AVX512))) void ForEachCoveredRowAvx512(
    uchar* bits, qsizetype stride, TRowMap map, const QTransform& inverse, const QRect& area,
    TBlendRow blendRow) {
  const TSlope m11(map.m11), m12(map.m12);
  const __m512d m21s = _mm512_set1_pd(inverse.m21()), m22s = _mm512_set1_pd(inverse.m22());
  const __m512d dxs = _mm512_set1_pd(inverse.dx()), dys = _mm512_set1_pd(inverse.dy());
  const __m512d lefts = _mm512_set1_pd(double(area.left())),
                rights = _mm512_set1_pd(double(area.right()));
  const __m512d halves = _mm512_set1_pd(0.5), ones = _mm512_set1_pd(1);
  const __m512d steps = _mm512_setr_pd(0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5);
  // Narrows [low, high] by one limit, as RowSpan's `limit` does.
  auto narrow = [&](__mmask8 & valid, __m512d & low, __m512d & high, TSlope slope, __m512d offset,
                    double size) __attribute__((target(CHARMAKER_AVX512))) {
    const __m512d sizes = _mm512_set1_pd(size);
    if (slope.slope == 0) {
      valid &= _mm512_cmp_pd_mask(offset, _mm512_setzero_pd(), _CMP_GE_OQ) &
               _mm512_cmp_pd_mask(offset, sizes, _CMP_LT_OQ);
      return;
    }
    const __m512d reciprocal = _mm512_set1_pd(slope.reciprocal);
    const __m512d a = _mm512_mul_pd(_mm512_sub_pd(_mm512_setzero_pd(), offset), reciprocal);
    const __m512d b = _mm512_mul_pd(_mm512_sub_pd(sizes, offset), reciprocal);
    const __mmask8 swap = _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ);
    const __m512d from = _mm512_mask_blend_pd(swap, a, b), to = _mm512_mask_blend_pd(swap, b, a);
    low = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(low, from, _CMP_LT_OQ), low, from);
    high = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(to, high, _CMP_LT_OQ), high, to);
  };
  for (int top = area.top(); top <= area.bottom(); top += 8) {
    const int rows = std::min(8, area.bottom() - top + 1);
    const __m512d cy = _mm512_add_pd(_mm512_set1_pd(double(top)), steps);
    const __m512d rowus = _mm512_add_pd(_mm512_mul_pd(m21s, cy), dxs);
    const __m512d rowvs = _mm512_add_pd(_mm512_mul_pd(m22s, cy), dys);
    __mmask8 valid = __mmask8((1u << rows) - 1);
    __m512d low = _mm512_add_pd(lefts, halves), high = _mm512_add_pd(rights, halves);
    narrow(valid, low, high, m11, rowus, map.width);
    narrow(valid, low, high, m12, rowvs, map.height);
    valid &= _mm512_cmp_pd_mask(low, high, _CMP_LE_OQ);
    if (!valid) continue;
    __m512d first =
        _mm512_sub_pd(_mm512_maskz_roundscale_pd(0xFF, _mm512_sub_pd(low, halves),
                                                 _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC),
                      ones);
    first = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(lefts, first, _CMP_LT_OQ), lefts, first);
    __m512d last =
        _mm512_add_pd(_mm512_maskz_roundscale_pd(0xFF, _mm512_sub_pd(high, halves),
                                                 _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC),
                      ones);
    last = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(last, rights, _CMP_LT_OQ), rights, last);
    alignas(64) double us[8], vs[8];
    alignas(32) int32_t firsts[8], lasts[8];
    _mm512_store_pd(us, rowus);
    _mm512_store_pd(vs, rowvs);
    _mm256_store_si256(reinterpret_cast<__m256i*>(firsts), _mm512_maskz_cvttpd_epi32(0xFF, first));
    _mm256_store_si256(reinterpret_cast<__m256i*>(lasts), _mm512_maskz_cvttpd_epi32(0xFF, last));
    for (unsigned lanes = valid; lanes; lanes &= lanes - 1) {
      const int k = __builtin_ctz(lanes);
      if (firsts[k] > lasts[k]) continue;
      map.rowu = us[k];
      map.rowv = vs[k];
      blendRow(reinterpret_cast<QRgb*>(bits + qsizetype(top + k) * stride), map, firsts[k],
               lasts[k]);
    }
  }
}

// OverAvx2's arithmetic with the eight pixels' 32 channels on one register of 16-bit lanes.
__attribute__((target(CHARMAKER_AVX512))) inline __m256i OverAvx512(__m256i s, __m256i d) {
  // Each pixel's 255 - alpha copied into its four channel lanes.
  const __m512i spread = _mm512_set4_epi32(0x0F0E0F0E, 0x0F0E0F0E, 0x07060706, 0x07060706);
  const __m512i inverse =
      _mm512_shuffle_epi8(_mm512_cvtepu8_epi16(_mm256_xor_si256(s, _mm256_set1_epi32(-1))), spread);
  __m512i t = _mm512_mullo_epi16(_mm512_cvtepu8_epi16(d), inverse);
  t = _mm512_srli_epi16(
      _mm512_add_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), _mm512_set1_epi16(0x80)), 8);
  return _mm256_add_epi8(s, _mm512_maskz_cvtepi16_epi8(~__mmask32(0), t));
}

// The same on processors with 512-bit lanes: all eight positions on one register of doubles,
// the inside test and the row's end as lane masks, texels read one by one, the blend on
// 16-bit lanes. Still no fused multiply-add, so the positions round as above. The products
// m11 * cx and m12 * cx are the same on every row, so they are worked out once per cell, for
// every column of the area, and each row only adds its own offsets: the very same roundings.
__attribute__((target(CHARMAKER_AVX512))) void BlendCellAvx512(uchar* bits, qsizetype stride,
                                                               const TRowMap& cell,
                                                               const QTransform& inverse,
                                                               const QRect& area) {
  static std::vector<double> products;  // column products of u, then of v, eight in slack
  const size_t columns = size_t(area.width()) + 8;
  if (products.size() < 2 * columns) products.resize(2 * columns);
  double* const uProducts = products.data();
  double* const vProducts = uProducts + columns;
  const int left = area.left();
  {
    const __m512d m11s = _mm512_set1_pd(cell.m11), m12s = _mm512_set1_pd(cell.m12);
    const __m512d steps = _mm512_setr_pd(0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5);
    for (int x = left; x <= area.right(); x += 8) {
      const __m512d cx = _mm512_add_pd(_mm512_set1_pd(double(x)), steps);
      _mm512_storeu_pd(uProducts + (x - left), _mm512_mul_pd(m11s, cx));
      _mm512_storeu_pd(vProducts + (x - left), _mm512_mul_pd(m12s, cx));
    }
  }
  auto blendRow =
      [ uProducts, vProducts, left ](QRgb * out, const TRowMap& map, int first, int last)
          __attribute__((target(CHARMAKER_AVX512))) {
    // Locals rather than captures: stores to the row cannot alias them, so they stay in
    // registers across the loop.
    const double* const us = uProducts;
    const double* const vs = vProducts;
    const int firstColumn = left;
    const __m512d rowus = _mm512_set1_pd(map.rowu), rowvs = _mm512_set1_pd(map.rowv);
    const __m512d widths = _mm512_set1_pd(map.width), heights = _mm512_set1_pd(map.height);
    const __m512d zero = _mm512_setzero_pd();
    const __m256i strides = _mm256_set1_epi32(map.stride);
    const __m256i outsides = _mm256_set1_epi32(map.outside);
    const QRgb* texels = map.texels;
    auto blendEight = [&](int x, __mmask8 used) __attribute__((target(CHARMAKER_AVX512))) {
      const __m512d u = _mm512_add_pd(_mm512_loadu_pd(us + (x - firstColumn)), rowus);
      const __m512d v = _mm512_add_pd(_mm512_loadu_pd(vs + (x - firstColumn)), rowvs);
      __mmask8 inside = _mm512_mask_cmp_pd_mask(used, u, zero, _CMP_GE_OQ);
      inside = _mm512_mask_cmp_pd_mask(inside, u, widths, _CMP_LT_OQ);
      inside = _mm512_mask_cmp_pd_mask(inside, v, zero, _CMP_GE_OQ);
      inside = _mm512_mask_cmp_pd_mask(inside, v, heights, _CMP_LT_OQ);
      const __m256i index =
          _mm256_add_epi32(_mm256_mullo_epi32(_mm512_maskz_cvttpd_epi32(0xFF, v), strides),
                           _mm512_maskz_cvttpd_epi32(0xFF, u));
      // Unsigned, so that moving an index into an address register needs no sign extension.
      alignas(32) uint32_t at[8];
      _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                         _mm256_mask_blend_epi32(inside, outsides, index));
      const __m256i s = _mm256_setr_epi32(
          int(texels[at[0]]), int(texels[at[1]]), int(texels[at[2]]), int(texels[at[3]]),
          int(texels[at[4]]), int(texels[at[5]]), int(texels[at[6]]), int(texels[at[7]]));
      int* row = reinterpret_cast<int*>(out + x);
      _mm256_mask_storeu_epi32(row, used, OverAvx512(s, _mm256_maskz_loadu_epi32(used, row)));
    };
    int x = first;
    for (; x + 7 <= last; x += 8) blendEight(x, 0xFF);
    if (x <= last) blendEight(x, __mmask8((1u << (last - x + 1)) - 1));
  };
  ForEachCoveredRowAvx512(bits, stride, cell, inverse, area, blendRow);
}
#endif

// The widest lanes the processor offers, found once, and the widest the program allows.
int32_t ProcessorLaneBits() {
#if defined(CHARMAKER_ROW_AVX2)
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq"))
    return 512;
  if (__builtin_cpu_supports("avx2")) return 256;
#endif
  return 0;
}
int32_t AllowedLaneBits = 512;

using TCellBlender = void (*)(uchar*, qsizetype, const TRowMap&, const QTransform&, const QRect&);
TCellBlender CellBlender() {
  static const int32_t available = ProcessorLaneBits();
  const int32_t lanes = std::min(available, AllowedLaneBits);
#if defined(CHARMAKER_ROW_AVX2)
  if (lanes >= 512) return BlendCellAvx512;
  if (lanes >= 256) return BlendCellAvx2;
#endif
  (void)lanes;
  return BlendCellPortable;
}

// The cell blended onto the target where it covers `area`: each pixel whose centre maps
// into the cell takes the nearest texel. Mapping every pixel centre back in double precision
// keeps the edges exact however far the cell reaches past the surface, and the work stays
// bounded by the pixels the cell covers.
void BlendTransformed(QImage& target, const TTinted& cell, const QTransform& inverse,
                      const QRect& area) {
  const TCellBlender blendCell = CellBlender();
  // Texel positions are 32-bit so that they are computed on vector lanes; a cell is far
  // below that size (decoders refuse images above 256 MiB).
  if (cell.texels.size() > size_t(INT32_MAX)) return;
  const TRowMap map{cell.texels.data(),
                    inverse.m11(),
                    0,
                    inverse.m12(),
                    0,
                    double(cell.width),
                    double(cell.height),
                    cell.width,
                    int32_t(cell.texels.size() - 1)};
  blendCell(target.bits(), target.bytesPerLine(), map, inverse, area);
}

// An unscaled, unturned cell at whole-pixel offset (dx, dy): texel (x - dx, y - dy) for each
// pixel of area, rows copied outright when the cell is opaque.
void BlendTranslated(QImage& target, const TTinted& cell, int dx, int dy, const QRect& area) {
  const qsizetype stride = cell.width;
  const QRgb* texels = cell.texels.data();
  uchar* bits = target.bits();
  const qsizetype targetStride = target.bytesPerLine();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* from = texels + qsizetype(y - dy) * stride + (area.left() - dx);
    auto* out = reinterpret_cast<QRgb*>(bits + qsizetype(y) * targetStride) + area.left();
    if (cell.opaque) {
      std::memcpy(out, from, size_t(area.width()) * sizeof(QRgb));
    } else {
      BlendRun(out, from, area.width());
    }
  }
}

QImage* TargetImage() {
  if (!State.target || State.target->image.isNull()) return nullptr;
  TSurface& surface = *State.target;
  // Written from elsewhere since the drawing layer last wrote: the laid band may be gone.
  if (surface.image.cacheKey() != surface.keyAfterDrawing) surface.laid = {};
  return &surface.image;
}

// After the drawing layer has written the pixels of area on the target.
void NoteDrawn(const QRect& area) {
  TSurface& surface = *State.target;
  surface.drawnOver |= area;
  surface.keyAfterDrawing = surface.image.cacheKey();
}

// First pixel column (or row) whose centre lies at or after edge.
int64_t FirstCoveredPixel(double edge, int64_t limit) {
  return int64_t(std::clamp(std::ceil(edge - 0.5), 0.0, double(limit)));
}

// A surface's pixels. Those of a canvas-sized surface are mapped in 2 MiB pages where the
// system offers them, so that filling it takes one page fault instead of one per 4 KiB page:
// on a virtual machine those faults cost milliseconds, at start-up and at every export.
QImage SurfacePixels(int32_t width, int32_t height) {
  const auto format = QImage::Format_ARGB32_Premultiplied;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
  if (bytes >= kLargePageBytes / 4 && bytes <= (uint64_t(1) << 30)) {
    // One large page more than needed, so that the pixels can start on a large-page boundary.
    struct TMapping {
      void* address;
      size_t length;
    };
    const size_t covered =
        (size_t(bytes) + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
    const size_t length = covered + kLargePageBytes;
    void* address =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address != MAP_FAILED) {
      auto* base = static_cast<uchar*>(address);
      uchar* pixels =
          base +
          (kLargePageBytes - reinterpret_cast<uintptr_t>(base) % kLargePageBytes) % kLargePageBytes;
      AdviseLargePages(reinterpret_cast<uintptr_t>(pixels),
                       reinterpret_cast<uintptr_t>(pixels) + covered);
      auto unmap = [](void* info) {
        auto* mapping = static_cast<TMapping*>(info);
        munmap(mapping->address, mapping->length);
        delete mapping;
      };
      return QImage(pixels, width, height, qsizetype(width) * 4, format, unmap,
                    new TMapping{address, length});
    }
  }
#endif
  return QImage(width, height, format);
}
}  // namespace

void LimitVectorLanes(int32_t bits) {
  AllowedLaneBits = bits;
}

QImage& SurfaceImage(TSurface& surface) {
  return surface.image;
}

std::shared_ptr<TSurface> CreateSurface(int32_t width, int32_t height) {
  auto surface = std::make_shared<TSurface>();
  if (width > 0 && height > 0) {
    surface->image = SurfacePixels(width, height);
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
  QImage* image = TargetImage();
  if (!image) return;
  image->fill(qRgb(State.clearred, State.cleargreen, State.clearblue));
  NoteDrawn(image->rect());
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
  NoteDrawn(QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0)));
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

  TTinted uncached;
  const TTinted& tinted = CachedTintedCell(image, cell, uncached);
  const QSize size(tinted.width, tinted.height);
  const QRect area = DeviceBounds(transform, size).intersected(target->rect());
  if (area.isEmpty()) return;
  // Whole-pixel placement at scale 1 maps pixel centres to texel centres, so the texel of a
  // pixel is found by subtraction (the background is drawn this way every paint).
  if (transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
      transform.dy() == std::floor(transform.dy())) {
    const int dx = int(transform.dx()), dy = int(transform.dy());
    const QRect covered = area.intersected(QRect(QPoint(dx, dy), size));
    if (!covered.isEmpty()) BlendTranslated(*target, tinted, dx, dy, covered);
    NoteDrawn(covered);
    return;
  }
  BlendTransformed(*target, tinted, transform.inverted(), area);
  NoteDrawn(area);
}

void DrawImageRepeatedDown(const TImageStrip& image, float x, float y, int32_t cell) {
  QImage* target = TargetImage();
  if (!target || cell < 0 || size_t(cell) >= image.cells.size()) return;
  if (!IsUsable(image.cells[size_t(cell)])) return;
  const double left = std::floor(double(State.originx) + x);
  const double top = std::floor(double(State.originy) + y);
  // Far outside the surface nothing is covered; the limits keep the arithmetic in range.
  if (!(left > -(1 << 30) && left < (1 << 30) && top > -(1 << 30) && top < (1 << 30))) return;
  TTinted uncached;
  const TTinted& tinted = CachedTintedCell(image, cell, uncached);
  const int dx = int(left);
  TSurface& surface = *State.target;
  const TSurface::TLaidBand laying{
      image.serial, cell, uint32_t(State.red) << 16 | uint32_t(State.green) << 8 | State.blue, dx,
      int64_t(top)};
  // An opaque band replaces what lies under it, so where the same band lies already only the
  // pixels drawn over since need it again.
  const bool known = laying.serial != 0 && tinted.opaque;
  const QRect limit =
      known && surface.laid == laying ? surface.drawnOver & target->rect() : target->rect();
  for (int64_t band = int64_t(top); band < target->height(); band += tinted.height) {
    const QRect placed(QPoint(dx, int(band)), QSize(tinted.width, tinted.height));
    const QRect covered = placed.intersected(limit);
    if (!covered.isEmpty()) BlendTranslated(*target, tinted, dx, int(band), covered);
  }
  surface.laid = known ? laying : TSurface::TLaidBand{};
  surface.drawnOver = QRect();
  surface.keyAfterDrawing = target->cacheKey();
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
