// Frames smaller than the set's cell are made by area averaging over premultiplied alpha: thin
// lines fade instead of vanishing, and edges over transparency lose alpha, never colour.
#include <map>
#include <stdexcept>
#include <string>

#include "gtest/gtest.h"
#include "raster/resize.h"

namespace {
using TPixel = std::array<int, 4>;

// A picture drawn as rows of letters, each letter one pixel of the key.
TRgbaImage Picture(const std::vector<std::string>& rows, const std::map<char, TPixel>& key) {
  TRgbaImage image{int32_t(rows[0].size()), int32_t(rows.size()), {}};
  for (const std::string& row : rows) {
    for (char c : row) {
      for (int v : key.at(c)) image.pixels.push_back(uint8_t(v));
    }
  }
  return image;
}

std::vector<TPixel> Pixels(const TRgbaImage& image) {
  std::vector<TPixel> pixels;
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    pixels.push_back(
        {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]});
  }
  return pixels;
}

const TPixel kNone = {0, 0, 0, 0};
}  // namespace

TEST(ReduceByArea, KeepsOneDotOutlinesAndTheColourOfEdges) {
  const std::map<char, TPixel> key = {
      {'.', kNone}, {'B', {0, 0, 255, 255}}, {'R', {255, 0, 0, 255}}, {'g', {0, 255, 0, 85}}};
  struct TCase {
    const char* name;
    std::vector<std::string> rows;
    int32_t side;
    std::vector<TPixel> expected;  // rows top to bottom
  } cases[] = {
      // clang-format off
      // A one-pixel outline on the odd rows and columns, which sampling every second pixel
      // would lose entirely: it stays blue at a quarter or half of its opacity.
      {"outline",
       {"......",
        ".BBBB.",
        ".B..B.",
        ".B..B.",
        ".BBBB.",
        "......"},
       3,
       {{0, 0, 255, 64},  {0, 0, 255, 128}, {0, 0, 255, 64},
        {0, 0, 255, 128}, kNone,            {0, 0, 255, 128},
        {0, 0, 255, 64},  {0, 0, 255, 128}, {0, 0, 255, 64}}},
      // An opaque shape's edge over transparency keeps its red while its alpha falls; red with
      // a faint green weighs each by its alpha (a plain average would give a dark (64, 64, 0)).
      {"edges",
       {"RR..",
        "R...",
        "Rg..",
        "...."},
       2,
       {{255, 0, 0, 191}, kNone,
        {191, 64, 0, 85}, kNone}},
      // The same size: a copy.
      {"same",
       {"Rg",
        ".B"},
       2,
       {{255, 0, 0, 255}, {0, 255, 0, 85},
        kNone,            {0, 0, 255, 255}}},
      // clang-format on
  };
  for (const TCase& c : cases) {
    const TRgbaImage reduced = ReduceByArea(Picture(c.rows, key), c.side);
    EXPECT_EQ(reduced.width, c.side) << c.name;
    EXPECT_EQ(reduced.height, c.side) << c.name;
    EXPECT_EQ(Pixels(reduced), c.expected) << c.name;
  }
}

// At a ratio that is not whole (48 of 64, as a frame size of 48 from cells of 32 at zoom 2
// makes) every output pixel still averages the area it covers: a flat colour stays exactly
// that colour, and a shape's total opacity is kept.
TEST(ReduceByArea, AveragesAreasAtRatiosThatAreNotWhole) {
  TRgbaImage flat{8, 8, {}}, disc{8, 8, {}};
  int64_t alphaIn = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      flat.pixels.insert(flat.pixels.end(), {40, 200, 90, 255});
      const bool inside = (x - 3.5) * (x - 3.5) + (y - 3.5) * (y - 3.5) < 9;
      disc.pixels.insert(disc.pixels.end(), {200, 30, 10, uint8_t(inside ? 255 : 0)});
      alphaIn += inside ? 255 : 0;
    }
  }
  const TRgbaImage flatReduced = ReduceByArea(flat, 6);
  for (const TPixel& p : Pixels(flatReduced)) EXPECT_EQ(p, (TPixel{40, 200, 90, 255}));
  int64_t alphaOut = 0;
  for (const TPixel& p : Pixels(ReduceByArea(disc, 6))) {
    alphaOut += p[3];
    if (p[3] > 0) {
      EXPECT_EQ(p, (TPixel{200, 30, 10, p[3]}));
    }
  }
  // 36 pixels of 64/36 input pixels each; rounding moves each by at most half a step.
  EXPECT_NEAR(double(alphaOut) * 64 / 36, double(alphaIn), 36 * 0.5 * 64 / 36);
}

TEST(ReduceByArea, RefusesSizesItCannotMake) {
  const TRgbaImage four{4, 4, std::vector<uint8_t>(64)};
  EXPECT_THROW(ReduceByArea(four, 0), std::invalid_argument);
  EXPECT_THROW(ReduceByArea(four, 5), std::invalid_argument);
  EXPECT_THROW(ReduceByArea(TRgbaImage{4, 4, std::vector<uint8_t>(63)}, 2), std::invalid_argument);
  EXPECT_THROW(ReduceByArea(TRgbaImage{}, 1), std::invalid_argument);
}
