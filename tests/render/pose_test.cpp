#include <algorithm>
#include <cmath>

#include "gtest/gtest.h"
#include "model/state.h"
#include "render/canvas.h"
#include "tests/support/surface.h"

namespace {
// Cell 1 of this strip has four solid quadrants (red top-left, green top-right, blue
// bottom-left, yellow bottom-right), so each corner of a drawn cell shows where it landed;
// cell 0 is plain white.
std::shared_ptr<TImageStrip> QuadrantStrip(int32_t width, int32_t height) {
  auto quadrants = CellOf(width, height, [=](int32_t u, int32_t v) {
    bool right = u >= width / 2, bottom = v >= height / 2;
    return bottom ? (right ? Yellow : Blue) : (right ? Green : Red);
  });
  auto white = CellOf(width, height, [](int32_t, int32_t) { return White; });
  return std::make_shared<TImageStrip>(StripOf({white, quadrants}));
}

struct TPoint {
  double x, y;
};

// A frame built joint by joint; parent is an index into the joints added before, or -1.
struct TFrameBuilder {
  std::shared_ptr<TFrame> frame = std::make_shared<TFrame>();

  TFrameBuilder() { frame->joints.reserve(32); }
  TFrameBuilder& Add(const std::string& name, float x, float y, int parent) {
    TJoint joint;
    joint.x = x;
    joint.y = y;
    joint.name = name;
    joint.frame = frame.get();
    joint.parent = parent < 0 ? nullptr : &frame->joints[size_t(parent)];
    frame->joints.push_back(joint);
    return *this;
  }
};

struct PoseTest : testing::Test {
  TTestSurface test;

  TDocument Doc;  // a fresh document and view for every case
  TView View;

  // Makes the parts known, creates the character (white tints) and picks the cells.
  void UseParts(const std::map<std::string, std::shared_ptr<TImageStrip>>& parts,
                int32_t cell = 1) {
    Doc.imageset.strips = parts;
    Doc.look = DefaultLook(Doc.imageset);
    for (const auto& [name, strip] : parts) Doc.look[name].cell = cell;
  }

  void DrawFrame(const TFrameBuilder& builder) {
    View.frame = builder.frame;
    DrawCharacter(*test.surface, Doc, View.frame.get());
  }

  // The pixel that holds a point just inside the corner (towards the quad's middle) and the
  // two pixels just outside it along each axis.
  void ExpectCorner(TPoint corner, TPoint middle, TRgba colour, const std::string& what) {
    double sx = middle.x > corner.x ? 1 : -1, sy = middle.y > corner.y ? 1 : -1;
    auto at = [&](double dx, double dy) {
      return test.At(int32_t(std::floor(corner.x + dx)), int32_t(std::floor(corner.y + dy)));
    };
    EXPECT_EQ(at(1.5 * sx, 1.5 * sy), colour) << what << " inside";
    EXPECT_EQ(at(-1.5 * sx, 1.5 * sy), Black) << what << " outside across x";
    EXPECT_EQ(at(1.5 * sx, -1.5 * sy), Black) << what << " outside across y";
  }
};
}  // namespace

// Cell size 100 on 430 x 470 at zoom 1: origin (165, 185). Each bone starts at (0.5, 0.5),
// i.e. T = (215, 235), and is 0.4 long: L = 40 pixels. The 20 x 10 cell is scaled by
// 40 / 20 = 2, so it is 40 long and 20 wide with the bone along its middle.
TEST_F(PoseTest, CellCornersFollowTheBoneInEveryDirection) {
  Doc.imageset.size = 100;
  UseParts({{"arm", QuadrantStrip(20, 10)}});
  struct Case {
    const char* direction;  // rotation 90 - a
    float dx, dy;
    TPoint topleft, topright, bottomright, bottomleft;
  } cases[] = {
      {"right, rotation 0", 0.4f, 0, {215, 225}, {255, 225}, {255, 245}, {215, 245}},
      {"down, rotation 90", 0, 0.4f, {225, 235}, {225, 275}, {205, 275}, {205, 235}},
      {"left, rotation 180", -0.4f, 0, {215, 245}, {175, 245}, {175, 225}, {215, 225}},
      {"up, rotation -90", 0, -0.4f, {205, 235}, {205, 195}, {225, 195}, {225, 235}},
  };
  for (const Case& c : cases) {
    Clear(test.painter);
    DrawFrame(TFrameBuilder().Add("", 0.5f, 0.5f, -1).Add("arm", 0.5f + c.dx, 0.5f + c.dy, 0));
    TPoint middle{(c.topleft.x + c.bottomright.x) / 2, (c.topleft.y + c.bottomright.y) / 2};
    std::string d = c.direction;
    ExpectCorner(c.topleft, middle, Red, d + ": top-left");
    ExpectCorner(c.topright, middle, Green, d + ": top-right");
    ExpectCorner(c.bottomright, middle, Yellow, d + ": bottom-right");
    ExpectCorner(c.bottomleft, middle, Blue, d + ": bottom-left");
  }
}

// Zoom 2, cell size 64: origin (215 - 64, 235 - 64) = (151, 171). The bone from (0.25, 0.5) to
// (0.75, 0.5) is 32 pixels long unzoomed, so L = 64 and the 16 x 8 cell is scaled by 4; the
// handle (0, 4) keeps the bone along the cell's middle, as at Zoom 1.
TEST_F(PoseTest, AtZoomTwoPositionsAndCellsAreTwiceAsLargeAndStayOnTheBone) {
  Doc.imageset.size = 64;
  Doc.zoom = 2;
  UseParts({{"arm", QuadrantStrip(16, 8)}});
  DrawFrame(TFrameBuilder().Add("", 0.25f, 0.5f, -1).Add("arm", 0.75f, 0.5f, 0));
  // Anchor at origin + S * Z * P = (151 + 32, 171 + 64) = (183, 235); the cell runs 64 pixels
  // to x = 247 and 16 pixels up and down from the bone.
  TPoint middle{215, 235};
  ExpectCorner({183, 219}, middle, Red, "top-left");
  ExpectCorner({247, 219}, middle, Green, "top-right");
  ExpectCorner({247, 251}, middle, Yellow, "bottom-right");
  ExpectCorner({183, 251}, middle, Blue, "bottom-left");
}

// The picture at Zoom Z is the Zoom 1 picture scaled Z times about the canvas's centre
// (W div 2, H div 2), whatever the parity of the cell size. Pixels next to an edge of the Zoom 1
// picture may sample either side; every other pixel must match. Each part has its own tint,
// so that an edge between two parts shows as one.
TEST_F(PoseTest, ZoomScalesTheWholePictureAboutTheCanvasCentre) {
  UseParts({{"arm", QuadrantStrip(16, 8)},
            {"leg", QuadrantStrip(12, 6)},
            {"hand", QuadrantStrip(10, 4)}});
  Doc.look["leg"].red = Doc.look["leg"].green = Doc.look["leg"].blue = 200;
  Doc.look["hand"].red = Doc.look["hand"].green = Doc.look["hand"].blue = 150;
  const int32_t w = 430, h = 470, cx = w / 2, cy = h / 2;
  for (int32_t size : {33, 40}) {
    Doc.imageset.size = size;
    TFrameBuilder pose;
    pose.Add("", 0.3f, 0.6f, -1)
        .Add("arm", 0.8f, 0.45f, 0)   // turned a little
        .Add("leg", 0.55f, 0.95f, 1)  // turned steeply, hanging on the arm
        .Add("hand", 0.1f, 0.2f, 0);  // up and left
    Doc.zoom = 1;
    Clear(test.painter);
    DrawFrame(pose);
    const auto one = test.All();
    auto at = [&](int32_t x, int32_t y) { return &one[(size_t(y) * w + size_t(x)) * 4]; };
    auto sameAround = [&](int32_t x, int32_t y) {
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
          if (!std::equal(at(x, y), at(x, y) + 4, at(x + dx, y + dy))) return false;
      return true;
    };
    for (uint8_t zoom : {2, 3}) {
      Doc.zoom = zoom;
      Clear(test.painter);
      DrawFrame(pose);
      const auto zoomed = test.All();
      int64_t drawn = 0;
      // The Zoom 1 picture lies within the middle third, so its scaled copy stays on the canvas.
      for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
          // The Zoom 1 pixel whose area holds this pixel's centre.
          auto sx = int32_t(std::floor(cx + (x + 0.5 - cx) / zoom));
          auto sy = int32_t(std::floor(cy + (y + 0.5 - cy) / zoom));
          if (sx < 1 || sy < 1 || sx >= w - 1 || sy >= h - 1 || !sameAround(sx, sy)) continue;
          const uint8_t* got = &zoomed[(size_t(y) * w + size_t(x)) * 4];
          ASSERT_TRUE(std::equal(got, got + 4, at(sx, sy)))
              << "Doc.imageset.size " << size << ", Zoom " << int(zoom) << ", pixel (" << x << ", "
              << y << ")";
          drawn += at(sx, sy)[0] | at(sx, sy)[1] | at(sx, sy)[2];
        }
      }
      EXPECT_GT(drawn, 1000) << "Doc.imageset.size " << size << ": the character was drawn";
    }
  }
}

// Origin = canvas middle - (Doc.imageset.size div 2) * Doc.zoom, in whole pixels.
TEST_F(PoseTest, WithoutAFrameNothingIsDrawnAndThePlacementIsTheCanvasMiddle) {
  UseParts({{"arm", QuadrantStrip(16, 8)}});
  auto before = test.All();
  struct Case {
    int32_t setsize;
    uint8_t zoom;
    int32_t x, y;
  } cases[] = {
      {64, 2, 151, 171}, {65, 3, 119, 139}, {101, 1, 165, 185}, {255, 255, -32170, -32150}};
  for (const Case& c : cases) {
    Doc.imageset.size = c.setsize;
    Doc.zoom = c.zoom;
    DrawCharacter(*test.surface, Doc, View.frame.get());
    EXPECT_EQ(test.All(), before) << "Doc.imageset.size " << c.setsize;
    const TPosePlacement at = PosePlacement(Doc, 430, 470);
    EXPECT_EQ(at.originX, float(c.x)) << "Doc.imageset.size " << c.setsize;
    EXPECT_EQ(at.originY, float(c.y)) << "Doc.imageset.size " << c.setsize;
  }
}

TEST_F(PoseTest, TintMultipliesTheCellAndPartialAlphaBlends) {
  Doc.imageset.size = 100;
  auto strip = std::make_shared<TImageStrip>(StripOf({
      CellOf(20, 10,
             [](int32_t u, int32_t) {
               return u < 10 ? TRgba{200, 100, 50, 255} : TRgba{255, 255, 255, 128};
             }),
  }));
  UseParts({{"arm", strip}}, 0);
  Doc.look["arm"].red = 128;
  Doc.look["arm"].green = 255;
  Doc.look["arm"].blue = 0;
  test.painter.clearRed = 60, test.painter.clearGreen = 60, test.painter.clearBlue = 60;
  Clear(test.painter);
  DrawFrame(TFrameBuilder().Add("", 0.5f, 0.5f, -1).Add("arm", 0.9f, 0.5f, 0));
  // Cell from (215, 225) to (255, 245); its left half opaque, its right half half-covering.
  EXPECT_TRUE(Near(test.At(220, 235), {100, 100, 0}, 1)) << test.At(220, 235);
  // tint (128, 255, 0) * 128/255 + 60 * 127/255
  EXPECT_TRUE(Near(test.At(250, 235), {94, 158, 30}, 1)) << test.At(250, 235);
}

TEST_F(PoseTest, LaterJointsCoverEarlierOnes) {
  Doc.imageset.size = 100;
  UseParts({{"a", std::make_shared<TImageStrip>(SolidStrip(20, 10, Red))},
            {"b", std::make_shared<TImageStrip>(SolidStrip(20, 10, Blue))}},
           0);
  // Both bones start at (215, 235): "b" points right, "a" down, then "a" again to the right.
  DrawFrame(
      TFrameBuilder().Add("", 0.5f, 0.5f, -1).Add("b", 0.9f, 0.5f, 0).Add("a", 0.5f, 0.9f, 0));
  EXPECT_EQ(test.At(220, 238), Red);   // where both overlap
  EXPECT_EQ(test.At(240, 230), Blue);  // "b" only
  DrawFrame(
      TFrameBuilder().Add("", 0.5f, 0.5f, -1).Add("a", 0.5f, 0.9f, 0).Add("b", 0.9f, 0.5f, 0));
  EXPECT_EQ(test.At(220, 238), Blue);
}

TEST_F(PoseTest, JointsThatCannotDrawLeaveTheRestUntouched) {
  Doc.imageset.size = 100;
  UseParts({{"arm", QuadrantStrip(20, 10)}, {"leg", QuadrantStrip(20, 10)}});
  Doc.look["leg"].cell = 2;  // past the strip's two cells
  Doc.look["hand"].cell = 1;
  auto withOnly = [](TFrameBuilder builder) {
    return builder.Add("arm", 0.2f, 0.3f, 0);  // the one joint that draws, last
  };
  TFrameBuilder plain;
  plain.Add("", 0.5f, 0.5f, -1);
  TFrameBuilder troubled;
  troubled.Add("", 0.5f, 0.5f, -1)
      .Add("arm", 0.7f, 0.7f, -1)  // a root names a part: still no bone
      .Add("hand", 0.1f, 0.9f, 0)  // a part the image set lacks
      .Add("", 0.9f, 0.1f, 0)      // no name
      .Add("arm", 0.5f, 0.5f, 0)   // no length
      .Add("leg", 0.8f, 0.8f, 0);  // a cell past the strip
  DrawFrame(withOnly(plain));
  auto expected = test.All();
  Clear(test.painter);
  DrawFrame(withOnly(troubled));
  EXPECT_EQ(test.All(), expected);

  Clear(test.painter);
  auto black = test.All();
  troubled.frame->joints.pop_back();
  DrawFrame(troubled);
  EXPECT_EQ(test.All(), black);
  Doc.look["leg"].cell = -1;
  DrawFrame(TFrameBuilder().Add("", 0.5f, 0.5f, -1).Add("leg", 0.8f, 0.8f, 0));
  EXPECT_EQ(test.All(), black);
}
