#include "raster/tint_cache.h"

#include <mutex>
#include <unordered_map>

namespace {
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

// Past the budget the strip's copies start again empty: a character shows one or two cells of
// a strip at a time, and the largest cell fits ten times over, so only a long run of new
// colours ever reaches it. Every strip has one, so the budget stays small: the strips of the
// sets the history keeps carry theirs too. Copies being drawn stay whole, as their drawer
// holds them.
struct TTintedCells {
  static constexpr qsizetype BudgetBytes = qsizetype(4) << 20;
  std::mutex lock;  // the canvas and exports on other threads may draw the same strip
  std::unordered_map<uint64_t, std::shared_ptr<const TTinted>> entries;  // by cell and colour
  qsizetype bytes = 0;
};

std::shared_ptr<TTintedCells> NewTintedCells() {
  return std::make_shared<TTintedCells>();
}

std::shared_ptr<const TTinted> TintedCell(const TImageStrip& image, int32_t cell, uint8_t red,
                                          uint8_t green, uint8_t blue) {
  const TRgbaImage& pixels = image.cells[size_t(cell)];
  if (image.serial == 0 || !image.tinted) {
    return std::make_shared<const TTinted>(Tinted(pixels, red, green, blue));
  }
  TTintedCells& cache = *image.tinted;
  const uint64_t key =
      uint64_t(uint32_t(cell)) << 24 | uint64_t(red) << 16 | uint64_t(green) << 8 | blue;
  std::lock_guard held(cache.lock);
  if (auto found = cache.entries.find(key); found != cache.entries.end()) return found->second;
  auto tinted = std::make_shared<const TTinted>(Tinted(pixels, red, green, blue));
  if (cache.bytes + tinted->pixels.sizeInBytes() > TTintedCells::BudgetBytes) {
    cache.entries.clear();
    cache.bytes = 0;
  }
  cache.bytes += tinted->pixels.sizeInBytes();
  cache.entries.emplace(key, tinted);
  return tinted;
}
