#include "platform/tint_cache.h"

#include <unordered_map>

namespace {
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

// Past the budget the cache starts again empty: a character's cells fit many times over, so
// only a long run of new colours or image sets ever reaches it.
struct TTintCache {
  static constexpr qsizetype BudgetBytes = qsizetype(64) << 20;
  std::unordered_map<TTintKey, TTinted, TTintKeyHash> entries;
  qsizetype bytes = 0;
};

// Never destroyed: strips held in static variables are freed after it at exit and still
// tell it that they are gone.
TTintCache& Cache() {
  static auto* cache = new TTintCache;
  return *cache;
}

// Per-channel multiply by tint / 255, rounded; alpha stays.
TTinted Tinted(const TRgbaImage& cell, uint8_t red, uint8_t green, uint8_t blue) {
  QImage straight(cell.width, cell.height, QImage::Format_RGBA8888);
  const uint32_t tint[3] = {red, green, blue};
  bool opaque = true;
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
}  // namespace

const TTinted& TintedCell(const TImageStrip& image, int32_t cell, uint8_t red, uint8_t green,
                          uint8_t blue, TTinted& uncached) {
  const TRgbaImage& pixels = image.cells[size_t(cell)];
  if (image.serial == 0) {
    uncached = Tinted(pixels, red, green, blue);
    return uncached;
  }
  TTintCache& cache = Cache();
  const TTintKey key{image.serial, cell, uint32_t(red) << 16 | uint32_t(green) << 8 | blue};
  if (auto found = cache.entries.find(key); found != cache.entries.end()) return found->second;
  TTinted tinted = Tinted(pixels, red, green, blue);
  if (cache.bytes + tinted.pixels.sizeInBytes() > TTintCache::BudgetBytes) {
    cache.entries.clear();
    cache.bytes = 0;
  }
  cache.bytes += tinted.pixels.sizeInBytes();
  return cache.entries.emplace(key, std::move(tinted)).first->second;
}

void ForgetTintedCells(uint64_t serial) {
  TTintCache& cache = Cache();
  std::erase_if(cache.entries, [&](const auto& entry) {
    if (entry.first.serial != serial) return false;
    cache.bytes -= entry.second.pixels.sizeInBytes();
    return true;
  });
}
