// Written apart from the product's packer, as a packing tool would do it.
#include "bench/size_peers.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {
struct TRect {
  int32_t x, y, w, h;
};

// Shared edges count as inside, so two equal rectangles are each inside the other.
bool Inside(const TRect& a, const TRect& b) {
  return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

// The used width and height of sizes packed in a width x height bin, or nothing.
std::optional<std::pair<int32_t, int32_t>> Pack(const std::vector<TPackSize>& sizes, int32_t width,
                                                int32_t height) {
  // The free rectangles may overlap one another, so each placement has to be cut out of every one
  // it touches.
  std::vector<TRect> free{{0, 0, width, height}}, next;
  int32_t usedW = 0, usedH = 0;
  for (const TPackSize& s : sizes) {
    int32_t bestShort = INT32_MAX, bestLong = INT32_MAX;
    TRect at{};
    for (const TRect& f : free) {
      if (f.w < s.w || f.h < s.h) continue;
      const int32_t shortSide = std::min(f.w - s.w, f.h - s.h);
      const int32_t longSide = std::max(f.w - s.w, f.h - s.h);
      // The smallest leftover side wins, then the smaller other side: 30x20 in 50x25 leaves 5 and
      // 20. On a full tie the earlier free rectangle stays.
      if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
        bestShort = shortSide;
        bestLong = longSide;
        at = {f.x, f.y, s.w, s.h};
      }
    }
    if (bestShort == INT32_MAX) return std::nullopt;
    usedW = std::max(usedW, at.x + at.w);
    usedH = std::max(usedH, at.y + at.h);
    next.clear();
    for (const TRect& f : free) {
      if (at.x >= f.x + f.w || at.x + at.w <= f.x || at.y >= f.y + f.h || at.y + at.h <= f.y) {
        next.push_back(f);
        continue;
      }
      // Each strip keeps the free rectangle's full height or width. Placing 30x20 at the corner of
      // 100x100 leaves 70x100 on the right and 100x80 below, which overlap.
      if (at.x > f.x) next.push_back({f.x, f.y, at.x - f.x, f.h});
      if (at.x + at.w < f.x + f.w) next.push_back({at.x + at.w, f.y, f.x + f.w - at.x - at.w, f.h});
      if (at.y > f.y) next.push_back({f.x, f.y, f.w, at.y - f.y});
      if (at.y + at.h < f.y + f.h) next.push_back({f.x, at.y + at.h, f.w, f.y + f.h - at.y - at.h});
    }
    free.clear();
    for (size_t i = 0; i < next.size(); ++i) {
      bool dropped = false;
      // Of equal rectangles the first is kept; without the index test they would drop each other
      // and lose free space.
      for (size_t j = 0; j < next.size() && !dropped; ++j)
        dropped = j != i && Inside(next[i], next[j]) && (j < i || !Inside(next[j], next[i]));
      if (!dropped) free.push_back(next[i]);
    }
  }
  return std::make_pair(usedW, usedH);
}
}  // namespace

// Each size carries its padding on the right and below; the left and top margins are taken off the
// bin width and added back to the used extents. Two 10x10 sizes with padding 2 give a row of 26,
// whose inner 24 holds both.
int64_t MaxRectsPeerArea(const std::vector<TPackSize>& sizes, int32_t padding) {
  std::vector<TPackSize> padded;
  int64_t widest = 0, row = padding, area = 0;
  for (const TPackSize& s : sizes) {
    padded.push_back({s.w + padding, s.h + padding});
    widest = std::max<int64_t>(widest, s.w);
    row += s.w + padding;
    area += int64_t(s.w + padding) * (s.h + padding);
  }
  // A stable sort, so sizes with the same longer side keep the caller's order, which can change
  // the packing.
  std::stable_sort(padded.begin(), padded.end(), [](const TPackSize& a, const TPackSize& b) {
    return std::max(a.w, a.h) > std::max(b.w, b.h);
  });
  const int64_t narrowest = widest + 2 * padding, broadest = std::min<int64_t>(row, kMaxPackSide);
  int64_t best = INT64_MAX;
  for (int64_t i = 0; i < 96; ++i) {
    const int32_t width = int32_t(narrowest + (broadest - narrowest) * i / 95);
    const int32_t inner = width - padding;
    // No height below area / inner can hold everything; a width that fails even at 4096 is
    // skipped.
    int32_t low = int32_t(std::max<int64_t>(1, area / inner)), high = 4096;
    if (!Pack(padded, inner, high)) continue;
    // A packing at high has always succeeded, so when low meets it the last Pack has a value to
    // read.
    while (low < high) {
      const int32_t middle = low + (high - low) / 2;
      if (Pack(padded, inner, middle)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    const auto used = Pack(padded, inner, low);
    best = std::min(best, int64_t(used->first + padding) * (used->second + padding));
  }
  return best;
}
