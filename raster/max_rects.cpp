#include "raster/max_rects.h"

#include <algorithm>
#include <climits>

namespace {
struct TFree {
  int32_t x, y, w, h;
  bool Contains(const TFree& o) const {
    return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
  }
  bool Overlaps(const TFree& o) const {
    return o.x < x + w && x < o.x + o.w && o.y < y + h && y < o.y + o.h;
  }
};

// Takes used out of the free rectangles: each one it overlaps gives way to the up to four
// strips around it. A strip inside another free rectangle is dropped; the others cannot lie
// inside a strip, since the list never holds one rectangle inside another.
void TakeOut(std::vector<TFree>& free, const TFree& used) {
  std::vector<TFree> kept, strips;
  kept.reserve(free.size());
  for (const TFree& f : free) {
    if (!f.Overlaps(used)) {
      kept.push_back(f);
      continue;
    }
    if (used.x > f.x) strips.push_back({f.x, f.y, used.x - f.x, f.h});
    if (used.x + used.w < f.x + f.w)
      strips.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
    if (used.y > f.y) strips.push_back({f.x, f.y, f.w, used.y - f.y});
    if (used.y + used.h < f.y + f.h)
      strips.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
  }
  for (size_t i = 0; i < strips.size(); ++i) {
    bool inside = std::any_of(kept.begin(), kept.end(),
                              [&](const TFree& k) { return k.Contains(strips[i]); });
    // Of two equal strips the first stays.
    for (size_t j = 0; j < strips.size() && !inside; ++j)
      inside = j != i && strips[j].Contains(strips[i]) && (j < i || !strips[i].Contains(strips[j]));
    if (!inside) kept.push_back(strips[i]);
  }
  free.swap(kept);
}
}  // namespace

std::optional<std::vector<TPackPlace>> PackMaxRects(const std::vector<TPackSize>& sizes,
                                                    const std::vector<size_t>& order, int32_t width,
                                                    int32_t height, TMaxRectsRule rule) {
  std::vector<TFree> free{{0, 0, width, height}};
  std::vector<TPackPlace> places(sizes.size());
  for (size_t i : order) {
    const TPackSize& s = sizes[i];
    const TFree* best = nullptr;
    int64_t bestScore = 0, bestTie = 0;
    for (const TFree& f : free) {
      if (f.w < s.w || f.h < s.h) continue;
      const int64_t shortSide = std::min(f.w - s.w, f.h - s.h);
      const int64_t score = rule == TMaxRectsRule::BottomLeft ? f.y : shortSide;
      const int64_t tie = rule == TMaxRectsRule::BottomLeft ? f.x : std::max(f.w - s.w, f.h - s.h);
      if (!best || score < bestScore || (score == bestScore && tie < bestTie)) {
        best = &f;
        bestScore = score;
        bestTie = tie;
      }
    }
    if (!best) return std::nullopt;
    places[i] = {best->x, best->y};
    TakeOut(free, {best->x, best->y, s.w, s.h});
  }
  return places;
}
