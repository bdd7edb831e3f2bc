#include "render/canvas.h"

#include "gtest/gtest.h"
#include "model/state.h"
#include "tests/support/surface.h"

namespace {
// The checkerboard's grey at a pixel: square columns and rows alternate from grey 60 at the
// top-left corner.
TRgba Checker(int32_t x, int32_t y) {
  int grey = (x / 5) % 2 == (y / 5) % 2 ? 60 : 50;
  return {grey, grey, grey};
}

void ExpectCheckerboard(const TTestSurface& test, int32_t width, int32_t height) {
  auto pixels = test.All();
  int mismatches = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
      TRgba seen{p[0], p[1], p[2], p[3]};
      if (seen != Checker(x, y) && mismatches++ < 5)
        ADD_FAILURE() << "pixel " << x << ", " << y << " is " << seen;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

struct CanvasTest : testing::Test {
  TDocument Doc;  // a fresh document for every case
};
}  // namespace

TEST_F(CanvasTest, BackgroundCoversTheCanvasWithFivePixelSquares) {
  TTestSurface test;
  DrawBackground(*test.surface);
  EXPECT_EQ(test.At(0, 0), (TRgba{60, 60, 60}));
  EXPECT_EQ(test.At(10, 0), (TRgba{60, 60, 60}));
  EXPECT_EQ(test.At(5, 5), (TRgba{60, 60, 60}));
  EXPECT_EQ(test.At(5, 0), (TRgba{50, 50, 50}));
  EXPECT_EQ(test.At(0, 5), (TRgba{50, 50, 50}));
  // 87 columns by 95 rows: the last ones end exactly at the edge (x 425..429, y 465..469).
  EXPECT_EQ(test.At(429, 469), Checker(429, 469));
  ExpectCheckerboard(test, 430, 470);
}

TEST_F(CanvasTest, BackgroundClipsTheLastPartialSquares) {
  TTestSurface test(12, 7);
  DrawBackground(*test.surface);
  ExpectCheckerboard(test, 12, 7);
}

TEST_F(CanvasTest, PaintShowsTheCheckerboardUnderTheCharacter) {
  TTestSurface test;
  Doc.imageset.size = 100;
  Doc.imageset.strips["arm"] = std::make_shared<TImageStrip>(SolidStrip(20, 10, Red));
  Doc.look = DefaultLook(Doc.imageset);
  auto frame = std::make_shared<TFrame>();
  frame->joints.resize(2);
  frame->joints[0].x = frame->joints[0].y = 0.5f;
  frame->joints[1] = {0.9f, 0.5f, 1, &frame->joints[0], frame.get(), "arm"};
  PaintCanvas(*test.surface, Doc, frame.get());
  EXPECT_EQ(test.At(0, 0), Checker(0, 0));
  EXPECT_EQ(test.At(214, 235), Checker(214, 235));
  EXPECT_EQ(test.At(215, 235), Red);
  EXPECT_EQ(test.At(254, 244), Red);
  EXPECT_EQ(test.At(255, 244), Checker(255, 244));

  // Without a frame the bare checkerboard shows.
  PaintCanvas(*test.surface, Doc, nullptr);
  ExpectCheckerboard(test, 430, 470);
}
