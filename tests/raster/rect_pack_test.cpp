// Packed sheets: rectangles never overlap, keep their padding from each other and from the
// edges, never cross the max size, and fill a sheet about as small as they can.
#include <random>
#include <string>

#include "gtest/gtest.h"
#include "raster/rect_pack.h"

namespace {
// Every way a packing can be wrong, as one message ("" when it is right).
std::string Fault(const std::vector<TPackSize>& sizes, int32_t padding, int32_t maxSide,
                  const TPacking& packing) {
  // Checked first because the loops below index places by the positions in sizes.
  if (packing.places.size() != sizes.size()) return "a place per size";
  // Even a packing of no rectangles needs a sheet of at least 1 x 1.
  if (packing.width < 1 || packing.height < 1 || packing.width > maxSide ||
      packing.height > maxSide) {
    return "sheet " + std::to_string(packing.width) + " x " + std::to_string(packing.height);
  }
  for (size_t i = 0; i < sizes.size(); ++i) {
    const TPackPlace& a = packing.places[i];
    // The padding is owed on both sides, so a 30 x 20 rectangle with padding 5 needs a sheet of at
    // least 40 x 30.
    if (a.x < padding || a.y < padding || a.x + sizes[i].w + padding > packing.width ||
        a.y + sizes[i].h + padding > packing.height) {
      return "rectangle " + std::to_string(i) + " within the padding of an edge";
    }
    // Only earlier rectangles are compared, so each pair is tested once and none against itself.
    for (size_t j = 0; j < i; ++j) {
      const TPackPlace& b = packing.places[j];
      // One axis with a gap of at least the padding is enough. Neighbours share that gap: with
      // padding 4, a 10-wide rectangle at x = 4 lets the next start at x = 18.
      const bool apart = a.x + sizes[i].w + padding <= b.x || b.x + sizes[j].w + padding <= a.x ||
                         a.y + sizes[i].h + padding <= b.y || b.y + sizes[j].h + padding <= a.y;
      if (!apart) return "rectangles " + std::to_string(j) + " and " + std::to_string(i);
    }
  }
  return "";
}

std::vector<TPackSize> Many(int count, TPackSize size) {
  return std::vector<TPackSize>(size_t(count), size);
}

// Both bounds are inclusive, and the fixed seed repeats the same sizes on every run of a build.
std::vector<TPackSize> Random(int count, int32_t low, int32_t high, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> side(low, high);
  std::vector<TPackSize> sizes;
  for (int i = 0; i < count; ++i) sizes.push_back({side(random), side(random)});
  return sizes;
}

std::vector<TPackSize> Plus(std::vector<TPackSize> sizes, const std::vector<TPackSize>& more) {
  sizes.insert(sizes.end(), more.begin(), more.end());
  return sizes;
}
}  // namespace

TEST(PackRectangles, NeverOverlapsNorCrossesTheMaxSize) {
  // The refusals come from different limits: two 60 x 60 squares cover 7200 of 10000 pixels, yet
  // 60 + 60 passes 100 on either axis; a height of 97 with padding 2 needs 101.
  struct TCase {
    const char* name;
    std::vector<TPackSize> sizes;
    int32_t padding, maxSide;
    // Where the best sheet is known the bound is tight: four 10 x 10 squares with padding 2 make
    // 26 x 26 = 676 pixels, while a row would take 50 x 14 = 700. Elsewhere it is just the max
    // side squared, which leaves the checking to Fault.
    int64_t largestArea;  // pixels: the packing must be no larger; 0 when nothing fits
  } cases[] = {
      {"one", {{30, 20}}, 5, 100, 40 * 30},
      {"one exactly the max", {{100, 100}}, 0, 100, 100 * 100},
      {"four filling the sheet exactly", Many(4, {50, 50}), 0, 100, 100 * 100},
      {"a square beats a row", Many(4, {10, 10}), 2, 100, 26 * 26},
      {"exact fit with padding", Many(9, {10, 10}), 4, 4 + 3 * 14, 46 * 46},
      {"one too many for an exact fit", Many(5, {50, 50}), 0, 100, 0},
      {"many tiny", Many(2000, {1, 1}), 0, 64, 64 * 64},
      {"many tiny with padding 64", Many(50, {1, 1}), 64, 4096, 4096 * 4096},
      {"one huge and many tiny", Plus({{900, 700}}, Random(300, 1, 12, 1)), 1, 1024, 1024 * 1024},
      {"random", Random(200, 1, 100, 2), 0, 2048, 2048 * 2048},
      {"random with padding 64", Random(40, 1, 200, 3), 64, 4096, 4096 * 4096},
      {"tall and thin, wide and flat", Plus(Many(30, {2, 150}), Many(30, {150, 2})), 2, 300,
       300 * 300},
      {"room enough but no way to fit", Many(2, {60, 60}), 0, 100, 0},
      {"too many for the max", Random(500, 50, 100, 5), 0, 512, 0},
      {"one wider than the max", {{101, 1}}, 0, 100, 0},
      {"one taller than the max with its padding", {{10, 97}}, 2, 100, 0},
      {"padding alone too wide", {{1, 1}}, 50, 100, 0},
      {"none", {}, 3, 100, 6 * 6},
      {"none, no padding", {}, 0, 100, 1},
      {"a size of 0", {{0, 5}}, 0, 100, 0},
      {"a negative size", {{5, -1}}, 0, 100, 0},
      {"negative padding", {{5, 5}}, -1, 100, 0},
      {"max below 1", {{1, 1}}, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    const std::optional<TPacking> packing = PackRectangles(c.sizes, c.padding, c.maxSide);
    // A largestArea of 0 doubles as the expectation that no packing comes back.
    ASSERT_EQ(packing.has_value(), c.largestArea > 0) << c.name;
    if (!packing) continue;
    EXPECT_EQ(Fault(c.sizes, c.padding, c.maxSide, *packing), "") << c.name;
    EXPECT_LE(int64_t(packing->width) * packing->height, c.largestArea) << c.name;
  }
}

// The sheet's size decides how much every frame costs in a game; a packer that gives up on
// width would answer one tall column.
TEST(PackRectangles, FindsASheetCloseToTheRectanglesArea) {
  const std::vector<TPackSize> sizes = Random(300, 8, 64, 6);
  int64_t area = 0;
  for (const TPackSize& s : sizes) area += int64_t(s.w) * s.h;
  const std::optional<TPacking> packing = PackRectangles(sizes, 0, 4096);
  ASSERT_TRUE(packing);
  EXPECT_EQ(Fault(sizes, 0, 4096, *packing), "");
  // At most a fifth of the sheet may be left empty.
  EXPECT_LT(int64_t(packing->width) * packing->height, area * 5 / 4);
  // A single column would be at least 300 * 8 = 2400 high and at most 64 wide.
  EXPECT_LT(packing->height, packing->width * 2);
}
