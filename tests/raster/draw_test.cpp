#include "raster/draw.h"

#include <QPainter>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "os/memory.h"
#include "raster/draw_qt.h"
#include "tests/support/surface.h"

namespace {
// A cell of four solid quadrants: red top-left, green top-right, blue bottom-left, yellow
// bottom-right.
TRgbaImage QuadrantCell(int32_t width, int32_t height) {
  return CellOf(width, height, [=](int32_t u, int32_t v) {
    bool right = u >= width / 2, bottom = v >= height / 2;
    return bottom ? (right ? Yellow : Blue) : (right ? Green : Red);
  });
}
}  // namespace

TEST(DrawLayer, NewSurfaceIsOpaqueBlackAndClearUsesTheClearColour) {
  // A small surface and one of the canvas's size.
  for (auto [width, height] : {std::pair{3, 2}, std::pair{430, 470}}) {
    auto surface = CreateSurface(width, height);
    TPainter painter{*surface};
    EXPECT_EQ(SurfaceWidth(*surface), width);
    EXPECT_EQ(SurfaceHeight(*surface), height);
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    ReadPixels(*surface, 0, 0, width, height, pixels.data());
    for (size_t i = 0; i < pixels.size(); i += 4) {
      ASSERT_EQ((TRgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]}), Black) << i / 4;
    }
    painter.clearRed = 255, painter.clearGreen = 0, painter.clearBlue = 255;
    painter.originX = 1, painter.originY = 1;  // clearing ignores the origin
    Clear(painter);
    ReadPixels(*surface, 0, 0, width, height, pixels.data());
    for (size_t i = 0; i < pixels.size(); i += 4) {
      ASSERT_EQ((TRgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]}),
                (TRgba{255, 0, 255}))
          << i / 4;
    }
  }
}

TEST(DrawLayer, ReadPixelsTakesSurfacePixelsWhateverTheDrawingState) {
  TTestSurface test;
  test.painter.red = 10, test.painter.green = 20, test.painter.blue = 30;
  DrawRect(test.painter, 4, 6, 1, 1);
  test.painter.originX = 100, test.painter.originY = 50;
  test.painter.scaleX = 3, test.painter.scaleY = 3;
  test.painter.rotation = 45;
  EXPECT_EQ(test.At(4, 6), (TRgba{10, 20, 30}));
  EXPECT_EQ(test.At(5, 6), Black);
  // Outside the surface: transparent black, also for a rectangle that only partly lies there.
  EXPECT_EQ(test.At(-1, 0), (TRgba{0, 0, 0, 0}));
  EXPECT_EQ(test.At(430, 469), (TRgba{0, 0, 0, 0}));
  uint8_t row[3 * 4];
  ReadPixels(*test.surface, 428, 0, 3, 1, row);
  EXPECT_EQ(row[3], 255);
  EXPECT_EQ(row[7], 255);
  EXPECT_EQ(row[11], 0);
}

TEST(DrawLayer, SurfaceWithoutPixelsTakesNothing) {
  auto surface = CreateSurface(0, 4);
  const TPainter painter{*surface};
  Clear(painter);
  DrawRect(painter, 0, 0, 2, 2);  // nothing to draw on, and no crash
  DrawImage(painter, SolidStrip(2, 2, Red), 0, 0, 0, 0, 0);
  DrawImageRepeatedDown(painter, SolidStrip(2, 2, Red), 0, 0, 0);
  uint8_t pixel[4] = {1, 1, 1, 1};
  ReadPixels(*surface, 0, 0, 1, 1, pixel);
  EXPECT_EQ((TRgba{pixel[0], pixel[1], pixel[2], pixel[3]}), (TRgba{0, 0, 0, 0}));
}

TEST(DrawLayer, RectanglesAreOpaqueOffsetByTheOriginAndClipped) {
  TTestSurface test;
  test.painter.originX = 10, test.painter.originY = 20;
  test.painter.scaleX = 4, test.painter.scaleY = 4;  // rectangles ignore scale
  test.painter.rotation = 30;                        // and rotation
  test.painter.red = 60, test.painter.green = 60, test.painter.blue = 60;
  DrawRect(test.painter, 0, 0, 5, 5);
  EXPECT_EQ(test.At(10, 20), (TRgba{60, 60, 60}));
  EXPECT_EQ(test.At(14, 24), (TRgba{60, 60, 60}));
  EXPECT_EQ(test.At(15, 24), Black);
  EXPECT_EQ(test.At(14, 25), Black);
  EXPECT_EQ(test.At(9, 20), Black);

  test.painter.originX = 0, test.painter.originY = 0;
  test.painter.red = 1, test.painter.green = 2, test.painter.blue = 3;
  DrawRect(test.painter, -3, 467, 5, 5);  // reaches past the left and bottom edges
  EXPECT_EQ(test.At(0, 469), (TRgba{1, 2, 3}));
  EXPECT_EQ(test.At(1, 467), (TRgba{1, 2, 3}));
  EXPECT_EQ(test.At(2, 467), Black);
  DrawRect(test.painter, 430, 0, 5, 5);  // starts exactly at the right edge: nothing shows
  EXPECT_EQ(test.At(429, 0), Black);
}

TEST(DrawLayer, ImageIsPlacedByItsHandleTexelForTexel) {
  TTestSurface test;
  TImageStrip strip = StripOf({QuadrantCell(4, 2)});
  test.painter.originX = 5, test.painter.originY = 5;
  DrawImage(test.painter, strip, 10, 20, 0, 1, 1);
  // Texel (0, 0) lands one pixel left of and above (15, 25).
  const TRgba expected[4][6] = {
      {Black, Black, Black, Black, Black, Black},
      {Black, Red, Red, Green, Green, Black},
      {Black, Blue, Blue, Yellow, Yellow, Black},
      {Black, Black, Black, Black, Black, Black},
  };
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 6; ++column)
      EXPECT_EQ(test.At(13 + column, 23 + row), expected[row][column])
          << "pixel " << 13 + column << ", " << 23 + row;
}

TEST(DrawLayer, ScaledImageSamplesNearestTexelWithoutSmoothing) {
  TTestSurface test;
  TImageStrip strip = StripOf({QuadrantCell(2, 2)});
  test.painter.scaleX = 10, test.painter.scaleY = 10;
  DrawImage(test.painter, strip, 100, 100, 0, 0, 0);
  EXPECT_EQ(test.At(100, 100), Red);
  EXPECT_EQ(test.At(109, 109), Red);
  EXPECT_EQ(test.At(110, 109), Green);
  EXPECT_EQ(test.At(109, 110), Blue);
  EXPECT_EQ(test.At(110, 110), Yellow);
  EXPECT_EQ(test.At(119, 119), Yellow);
  EXPECT_EQ(test.At(120, 119), Black);
  EXPECT_EQ(test.At(119, 120), Black);
}

TEST(DrawLayer, RotationTurnsClockwiseAroundTheHandle) {
  TTestSurface test;
  TImageStrip strip = StripOf({QuadrantCell(2, 2)});
  test.painter.scaleX = 10, test.painter.scaleY = 10;
  test.painter.rotation = 90;
  DrawImage(test.painter, strip, 200, 200, 0, 0, 2);  // handle at the bottom-left corner
  // A quarter turn clockwise: the cell's top edge now faces right, its left edge faces up.
  EXPECT_EQ(test.At(215, 205), Red);
  EXPECT_EQ(test.At(215, 215), Green);
  EXPECT_EQ(test.At(205, 205), Blue);
  EXPECT_EQ(test.At(205, 215), Yellow);
  EXPECT_EQ(test.At(195, 205), Black);
  EXPECT_EQ(test.At(205, 195), Black);
}

TEST(DrawLayer, TintMultipliesEachChannelAndIsKeptApartPerColourAndStrip) {
  TTestSurface test;
  TImageStrip first = SolidStrip(2, 2, {200, 100, 50});
  TImageStrip second = SolidStrip(2, 2, {40, 80, 120});
  test.painter.red = 128, test.painter.green = 255, test.painter.blue = 0;
  DrawImage(test.painter, first, 0, 0, 0, 0, 0);
  test.painter.red = 255, test.painter.green = 51, test.painter.blue = 255;
  DrawImage(test.painter, first, 2, 0, 0, 0, 0);
  test.painter.red = 128, test.painter.green = 255, test.painter.blue = 0;
  DrawImage(test.painter, second, 4, 0, 0, 0, 0);
  EXPECT_TRUE(Near(test.At(0, 0), {100, 100, 0}, 1)) << test.At(0, 0);
  EXPECT_TRUE(Near(test.At(2, 0), {200, 20, 50}, 1)) << test.At(2, 0);
  EXPECT_TRUE(Near(test.At(4, 0), {20, 80, 0}, 1)) << test.At(4, 0);
}

// Switching image sets again and again must not keep tinted copies of strips that are gone.
TEST(DrawLayer, TintedCopiesOfAStripGoWithTheStrip) {
  TTestSurface test;
  test.painter.red = 128, test.painter.green = 255, test.painter.blue = 0;
  uint64_t before = HeapBytesInUse();
  for (int set = 0; set < 4; ++set) {
    std::shared_ptr<TImageStrip> strip = NewImageStrip();
    TImageStrip solid = SolidStrip(512, 512, {200, 100, 50});  // 1 MiB tinted
    strip->cellwidth = solid.cellwidth;
    strip->cellheight = solid.cellheight;
    strip->cells = std::move(solid.cells);
    DrawImage(test.painter, *strip, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Near(test.At(0, 0), {100, 100, 0}, 1)) << test.At(0, 0);
  }
  EXPECT_LT(HeapBytesInUse(), before + (uint64_t(512) << 10));
}

TEST(DrawLayer, PartialAlphaBlendsOverTheSurface) {
  TTestSurface test;
  test.painter.red = 60, test.painter.green = 60, test.painter.blue = 60;
  DrawRect(test.painter, 0, 0, 10, 10);
  test.painter.red = 255, test.painter.green = 255, test.painter.blue = 255;
  DrawImage(test.painter, SolidStrip(10, 10, {255, 0, 200, 128}), 0, 0, 0, 0, 0);
  // source * 128/255 + destination * 127/255
  EXPECT_TRUE(Near(test.At(5, 5), {158, 30, 130}, 1)) << test.At(5, 5);
  DrawImage(test.painter, SolidStrip(10, 10, {255, 255, 255, 0}), 0, 0, 0, 0,
            0);  // fully transparent
  EXPECT_TRUE(Near(test.At(5, 5), {158, 30, 130}, 1)) << test.At(5, 5);
}

TEST(DrawLayer, RepeatedCellRunsDownToTheBottomEdgeTintedAndBlended) {
  TTestSurface test(6, 9);
  // Rows of a three-row cell: red, half-transparent white, green; two columns wide.
  TImageStrip strip = StripOf({CellOf(2, 3, [](int32_t, int32_t v) {
    return v == 0 ? Red : v == 1 ? TRgba{255, 255, 255, 128} : Green;
  })});
  test.painter.originX = 1, test.painter.originY = 1;
  test.painter.scaleX = 3,
  test.painter.scaleY = 3;  // ignored: the cell is laid unscaled and unturned
  test.painter.rotation = 30;
  test.painter.red = 255, test.painter.green = 255, test.painter.blue = 0;
  DrawImageRepeatedDown(test.painter, strip, 2.75f, 0.5f, 0);  // whole pixels: from (3, 1)
  const TRgba half = test.At(3, 2);
  EXPECT_TRUE(Near(half, {128, 128, 0}, 1)) << half;
  const TRgba rows[9] = {Black, Red, half, Green, Red, half, Green, Red, half};
  for (int32_t y = 0; y < 9; ++y) {
    EXPECT_EQ(test.At(2, y), Black) << "row " << y;
    EXPECT_EQ(test.At(3, y), rows[y]) << "row " << y;
    EXPECT_EQ(test.At(4, y), rows[y]) << "row " << y;
    EXPECT_EQ(test.At(5, y), Black) << "row " << y;
  }
  // A start above the surface keeps the pattern's phase; one past its bottom draws nothing.
  TTestSurface fresh(6, 9);
  DrawImageRepeatedDown(fresh.painter, strip, 0, -5, 0);
  EXPECT_EQ(fresh.At(0, 0), Green);
  EXPECT_EQ(fresh.At(0, 1), Red);
  DrawImageRepeatedDown(fresh.painter, strip, 0, 1e12f, 0);
  DrawImageRepeatedDown(fresh.painter, strip, 0, std::nanf(""), 0);
  DrawImageRepeatedDown(fresh.painter, strip, 0, 0, 1);  // no such cell
  EXPECT_EQ(fresh.At(0, 1), Red);
}

// Laying the same band again must leave exactly what laying it on a fresh surface leaves,
// whatever was drawn over the first one in between, by the drawing layer or from elsewhere.
TEST(DrawLayer, BandLaidAgainCoversWhateverWasDrawnSince) {
  const TImageStrip band = StripOf({CellOf(40, 10, [](int32_t u, int32_t v) {
    return (u / 5 + v / 5) % 2 ? TRgba{60, 60, 60} : TRgba{50, 50, 50};
  })});
  const TImageStrip part = StripOf({QuadrantCell(12, 12)});
  const TImageStrip glass = SolidStrip(6, 6, {0, 0, 255, 100});
  auto layBand = [&](TPainter& painter) {
    painter.originX = 0, painter.originY = 0;
    painter.scaleX = 1, painter.scaleY = 1;
    painter.rotation = 0;
    painter.red = 255, painter.green = 255, painter.blue = 255;
    DrawImageRepeatedDown(painter, band, 0, -3, 0);
  };
  struct Case {
    const char* what;
    std::function<void(TPainter&)> drawOver;
  } cases[] = {
      {"nothing", [](TPainter&) {}},
      {"a turned image",
       [&](TPainter& painter) {
         painter.originX = 3, painter.originY = 4;
         painter.scaleX = 1.7f, painter.scaleY = 1.7f;
         painter.rotation = 33;
         DrawImage(painter, part, 20, 20, 0, 6, 6);
       }},
      {"an image in place", [&](TPainter& painter) { DrawImage(painter, part, 25, 30, 0, 0, 0); }},
      {"a rectangle",
       [](TPainter& painter) {
         painter.red = 200, painter.green = 10, painter.blue = 10;
         DrawRect(painter, 5, 40, 20, 3);
       }},
      {"a clear",
       [](TPainter& painter) {
         painter.clearRed = 9, painter.clearGreen = 9, painter.clearBlue = 9;
         Clear(painter);
       }},
      {"the band tinted",
       [&](TPainter& painter) {
         painter.red = 255, painter.green = 0, painter.blue = 0;
         DrawImageRepeatedDown(painter, band, 0, -3, 0);
       }},
      {"the band elsewhere",
       [&](TPainter& painter) { DrawImageRepeatedDown(painter, band, 0, 2, 0); }},
      {"a painter on the pixels",
       [](TPainter& painter) {
         QPainter onPixels(&SurfaceImage(painter.surface));
         onPixels.fillRect(30, 5, 4, 50, Qt::magenta);
       }},
  };
  TTestSurface fresh(40, 60);
  layBand(fresh.painter);
  DrawImage(fresh.painter, glass, 2, 2, 0, 0, 0);
  const auto expected = fresh.All();
  for (const Case& c : cases) {
    TTestSurface test(40, 60);
    layBand(test.painter);
    c.drawOver(test.painter);
    layBand(test.painter);
    DrawImage(test.painter, glass, 2, 2, 0, 0, 0);
    EXPECT_EQ(test.All(), expected) << c.what;
  }

  // A band that lets the pixels under it through is blended again everywhere: half white
  // over black, then half white over that.
  const TImageStrip veil = SolidStrip(40, 10, {255, 255, 255, 128});
  TTestSurface twice(40, 60);
  DrawImageRepeatedDown(twice.painter, veil, 0, 0, 0);
  DrawImageRepeatedDown(twice.painter, veil, 0, 0, 0);
  EXPECT_TRUE(Near(twice.At(20, 30), {192, 192, 192}, 1)) << twice.At(20, 30);
}

TEST(DrawLayer, ImagesThatCannotShowDrawNothing) {
  TTestSurface test;
  TImageStrip strip = SolidStrip(4, 4, White);
  auto before = test.All();
  struct Case {
    const char* what;
    int32_t cell;
    float scalex, scaley;
  } cases[] = {
      {"cell below the strip", -1, 1, 1},
      {"cell past the strip", 1, 1, 1},
      {"zero scale", 0, 0, 0},
      {"zero width", 0, 0, 1},
      {"infinite scale", 0, INFINITY, INFINITY},
      {"scale not a number", 0, NAN, NAN},
  };
  for (const Case& c : cases) {
    test.painter.scaleX = c.scalex, test.painter.scaleY = c.scaley;
    DrawImage(test.painter, strip, 10, 10, c.cell, 0, 0);
    EXPECT_EQ(test.All(), before) << c.what;
  }
  TImageStrip broken = strip;
  broken.cells[0].pixels.resize(3);  // fewer bytes than the cell claims
  test.painter.scaleX = 1, test.painter.scaleY = 1;
  DrawImage(test.painter, broken, 10, 10, 0, 0, 0);
  EXPECT_EQ(test.All(), before);
}

// A cell blown up far past the surface, as at the largest zoom: the visible part must be
// right, and drawing it must cost about as much as filling the surface.
TEST(DrawLayer, HugeTurnedImageIsClippedToTheSurface) {
  TTestSurface test;
  TImageStrip strip = StripOf({QuadrantCell(2, 2)});
  test.painter.scaleX = 60000, test.painter.scaleY = 60000;
  DrawImage(test.painter, strip, 215, 235, 0, 1, 1);
  EXPECT_EQ(test.At(214, 234), Red);
  EXPECT_EQ(test.At(215, 234), Green);
  EXPECT_EQ(test.At(214, 235), Blue);
  EXPECT_EQ(test.At(215, 235), Yellow);
  EXPECT_EQ(test.At(0, 0), Red);
  EXPECT_EQ(test.At(429, 469), Yellow);

  // Far from the handle, turned by an odd angle: the surface lies inside the red quadrant.
  test.painter.scaleX = 50000, test.painter.scaleY = 50000;
  test.painter.rotation = 33;
  DrawImage(test.painter, strip, 215, -20000, 0, 0, 0);
  for (auto [x, y] : {std::pair{0, 0}, {429, 0}, {0, 469}, {429, 469}, {215, 235}})
    EXPECT_EQ(test.At(x, y), Red) << x << ", " << y;
}
