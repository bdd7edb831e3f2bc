#include "raster/rect_pack.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <vector>

// stb sorts with qsort, which may order rectangles of equal size differently from one C library
// to the next, and so put two different frames in each other's place. A stable sort gives every
// machine the same sheet.
static void StableSort(void* base, size_t count, size_t size,
                       int (*compare)(const void*, const void*));
#define STBRP_SORT StableSort
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#include "raster/max_rects.h"

// Equal rectangles keep their order: the sort goes by stb's comparison, then by position. (A
// plain std::sort of positions rather than std::stable_sort, whose temporary buffer the
// sanitizers of GCC 12 report as freed the wrong way.)
static void StableSort(void* base, size_t count, size_t, int (*compare)(const void*, const void*)) {
  stbrp_rect* rects = static_cast<stbrp_rect*>(base);
  std::vector<size_t> order(count);
  for (size_t k = 0; k < count; ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int c = compare(&rects[a], &rects[b]);
    return c != 0 ? c < 0 : a < b;
  });
  std::vector<stbrp_rect> sorted(count);
  for (size_t k = 0; k < count; ++k) sorted[k] = rects[order[k]];
  std::copy(sorted.begin(), sorted.end(), rects);
}

namespace {

// How many sheet widths are tried between the narrowest and the widest that make sense.
constexpr int64_t kWidthsTried = 96;

// The sheet that packing sizes into width pixels makes, or nothing when they do not fit within
// maxSide rows. Each rectangle is packed with padding added on its right and bottom, into a
// target that leaves padding on the sheet's left and top; that gives padding between any two
// and around all.
std::optional<TPacking> PackIntoWidth(const std::vector<TPackSize>& sizes, int32_t padding,
                                      int32_t width, int32_t maxSide) {
  const int32_t innerWidth = width - padding, innerHeight = maxSide - padding;
  // A node per column, so that stb packs exact widths rather than rounded ones.
  std::vector<stbrp_node> nodes(static_cast<size_t>(innerWidth));
  stbrp_context context;
  stbrp_init_target(&context, innerWidth, innerHeight, nodes.data(), innerWidth);
  std::vector<stbrp_rect> rects(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    rects[i].id = int(i);
    rects[i].w = sizes[i].w + padding;
    rects[i].h = sizes[i].h + padding;
  }
  if (!stbrp_pack_rects(&context, rects.data(), int(rects.size()))) return std::nullopt;
  TPacking packing{1, 1, {}};
  packing.places.reserve(sizes.size());
  for (const stbrp_rect& r : rects) {
    packing.places.push_back({r.x + padding, r.y + padding});
    packing.width = std::max(packing.width, padding + r.x + r.w);
    packing.height = std::max(packing.height, padding + r.y + r.h);
  }
  return packing;
}

// The same with the MaxRects rule, best short side first, in a sheet of exactly height rows,
// the rectangles taken in order.
std::optional<TPacking> PackMaxRectsInto(const std::vector<TPackSize>& sizes,
                                         const std::vector<size_t>& order, int32_t padding,
                                         int32_t width, int32_t height) {
  std::vector<TPackSize> padded(sizes);
  for (TPackSize& s : padded) s = {s.w + padding, s.h + padding};
  std::optional<std::vector<TPackPlace>> places =
      PackMaxRects(padded, order, width - padding, height - padding, TMaxRectsRule::BestShortSide);
  if (!places) return std::nullopt;
  TPacking packing{1, 1, std::move(*places)};
  for (size_t i = 0; i < sizes.size(); ++i) {
    TPackPlace& place = packing.places[i];
    packing.width = std::max(packing.width, padding + place.x + padded[i].w);
    packing.height = std::max(packing.height, padding + place.y + padded[i].h);
    place = {place.x + padding, place.y + padding};
  }
  return packing;
}

// MaxRects in the least height from low to high at which it fits, found by halving; nothing
// when it does not fit in high rows.
std::optional<TPacking> LeastHeight(const std::vector<TPackSize>& sizes,
                                    const std::vector<size_t>& order, int32_t padding,
                                    int32_t width, int32_t low, int32_t high) {
  std::optional<TPacking> fits;
  while (low <= high) {  // the least height that fits lies in [low, high + 1]
    const int32_t middle = low + (high - low) / 2;
    std::optional<TPacking> packing = PackMaxRectsInto(sizes, order, padding, width, middle);
    if (packing) {
      high = middle - 1;
      fits = std::move(packing);
    } else {
      low = middle + 1;
    }
  }
  return fits;
}

// Largest side first, the order in which best-short-side fills a tight sheet best; of equal
// largest sides the larger rectangle first (frames of one height are common, and placing the
// wider ones first leaves the narrow ones for the gaps).
std::vector<size_t> LargestSideFirst(const std::vector<TPackSize>& sizes) {
  std::vector<size_t> order(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int32_t sideA = std::max(sizes[a].w, sizes[a].h),
                  sideB = std::max(sizes[b].w, sizes[b].h);
    if (sideA != sideB) return sideA > sideB;
    const int32_t shortA = std::min(sizes[a].w, sizes[a].h),
                  shortB = std::min(sizes[b].w, sizes[b].h);
    return shortA != shortB ? shortA > shortB : a < b;
  });
  return order;
}

bool Smaller(const TPacking& a, const TPacking& b) {
  const int64_t areaA = int64_t(a.width) * a.height, areaB = int64_t(b.width) * b.height;
  if (areaA != areaB) return areaA < areaB;
  if (a.height != b.height) return a.height < b.height;
  return a.width < b.width;
}

}  // namespace

std::optional<TPacking> PackRectangles(const std::vector<TPackSize>& sizes, int32_t padding,
                                       int32_t maxSide) {
  maxSide = std::min(maxSide, kMaxPackSide);
  if (padding < 0 || maxSide < 1 || sizes.size() > size_t(INT_MAX)) return std::nullopt;
  if (padding > (maxSide - 1) / 2) return std::nullopt;  // not even one pixel between edges
  int64_t widest = 0, tallest = 0, paddedArea = 0, rowWidth = padding;
  for (const TPackSize& s : sizes) {
    if (s.w < 1 || s.h < 1 || s.w > maxSide || s.h > maxSide) return std::nullopt;
    widest = std::max<int64_t>(widest, s.w);
    tallest = std::max<int64_t>(tallest, s.h);
    paddedArea += (int64_t(s.w) + padding) * (int64_t(s.h) + padding);
    rowWidth += int64_t(s.w) + padding;
    if (paddedArea > int64_t(maxSide) * maxSide) return std::nullopt;  // and no overflow
  }
  if (sizes.empty()) {
    const int32_t side = std::max(1, 2 * padding);
    return TPacking{side, side, {}};
  }
  const int64_t inner = int64_t(maxSide) - padding;
  if (widest + 2 * padding > maxSide || tallest + 2 * padding > maxSide ||
      paddedArea > inner * inner) {
    return std::nullopt;
  }
  // From the narrowest sheet that holds the widest rectangle to one row of them all.
  const int64_t narrowest = widest + 2 * padding, broadest = std::min<int64_t>(maxSide, rowWidth);
  const int64_t steps = std::min(kWidthsTried - 1, broadest - narrowest);
  // Every width with stb's skyline, then with MaxRects in the least height at which it fits,
  // from the least any sheet of that width could have. The smallest sheet wins, the first of
  // equal ones.
  const std::vector<size_t> order = LargestSideFirst(sizes);
  std::optional<TPacking> best;
  const auto keep = [&](std::optional<TPacking> packing) {
    if (packing && (!best || Smaller(*packing, *best))) best = std::move(packing);
  };
  for (int64_t i = 0; i <= steps; ++i) {
    const int32_t width =
        int32_t(steps == 0 ? narrowest : narrowest + (broadest - narrowest) * i / steps);
    std::optional<TPacking> skyline = PackIntoWidth(sizes, padding, width, maxSide);
    if (!skyline) continue;
    const int32_t high = skyline->height;
    keep(std::move(skyline));
    const int64_t inside = width - padding;
    const int32_t low =
        int32_t(std::max(tallest + 2 * padding, (paddedArea + inside - 1) / inside + padding));
    // Fitting is not quite monotonic in the height, so when nothing fits below the skyline's
    // height, the halving goes again up to the max size.
    std::optional<TPacking> below = LeastHeight(sizes, order, padding, width, low, high - 1);
    keep(below ? std::move(below) : LeastHeight(sizes, order, padding, width, low, maxSide));
  }
  return best;
}
