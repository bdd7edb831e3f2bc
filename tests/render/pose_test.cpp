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

  void SetUp() override { ResetState(); }
  void TearDown() override { ResetState(); }

  // Makes the parts known, creates the character (white tints) and picks the cells.
  void UseParts(const std::map<std::string, std::shared_ptr<TImageStrip>>& parts,
                const std::string& cell = "1") {
    PartImages = parts;
    Character = std::make_shared<TCharacter>();
    for (const auto& [name, strip] : parts) Character->bodypart[name] = cell;
  }

  void DrawFrame(const TFrameBuilder& builder) {
    CurrentFrame = builder.frame;
    Character->Draw();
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

// SetSize 100 on 430 x 470 at Zoom 1: origin (165, 185). Each bone starts at (0.5, 0.5),
// i.e. T = (215, 235), and is 0.4 long: L = 40 pixels. The 20 x 10 cell is scaled by
// 40 / 20 = 2, so it is 40 long and 20 wide with the bone along its middle.
TEST_F(PoseTest, CellCornersFollowTheBoneInEveryDirection) {
  SetSize = 100;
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
    Clear();
    DrawFrame(TFrameBuilder().Add("", 0.5f, 0.5f, -1).Add("arm", 0.5f + c.dx, 0.5f + c.dy, 0));
    TPoint middle{(c.topleft.x + c.bottomright.x) / 2, (c.topleft.y + c.bottomright.y) / 2};
    std::string d = c.direction;
    ExpectCorner(c.topleft, middle, Red, d + ": top-left");
    ExpectCorner(c.topright, middle, Green, d + ": top-right");
    ExpectCorner(c.bottomright, middle, Yellow, d + ": bottom-right");
    ExpectCorner(c.bottomleft, middle, Blue, d + ": bottom-left");
  }
}

// Zoom 2, SetSize 64: origin (215 - 64, 235 - 64) = (151, 171). The bone from (0.25, 0.5) to
// (0.75, 0.5) is 32 pixels long unzoomed, so L = 64 and the 16 x 8 cell is scaled by 4; the
// handle (0, 8) puts the parent joint at the cell's bottom-left corner.
TEST_F(PoseTest, AtZoomTwoTheCellIsTwiceTheBoneWithTheBoneAlongItsBottomEdge) {
  SetSize = 64;
  Zoom = 2;
  UseParts({{"arm", QuadrantStrip(16, 8)}});
  DrawFrame(TFrameBuilder().Add("", 0.25f, 0.5f, -1).Add("arm", 0.75f, 0.5f, 0));
  // Anchor at origin + S * P = (151 + 16, 171 + 32) = (167, 203), not zoomed; the cell runs
  // 64 pixels to x = 231 and 32 pixels up to y = 171.
  TPoint middle{199, 187};
  ExpectCorner({167, 171}, middle, Red, "top-left");
  ExpectCorner({231, 171}, middle, Green, "top-right");
  ExpectCorner({231, 203}, middle, Yellow, "bottom-right");
  ExpectCorner({167, 203}, middle, Blue, "bottom-left");
}

// Origin = canvas middle - (SetSize div 2) * Zoom, in whole pixels.
TEST_F(PoseTest, WithoutAFrameOnlyTheOriginIsSet) {
  UseParts({{"arm", QuadrantStrip(16, 8)}});
  auto before = test.All();
  struct Case {
    int32_t setsize;
    uint8_t zoom;
    int32_t x, y;
  } cases[] = {
      {64, 2, 151, 171}, {65, 3, 119, 139}, {101, 1, 165, 185}, {255, 255, -32170, -32150}};
  for (const Case& c : cases) {
    SetSize = c.setsize;
    Zoom = c.zoom;
    Character->Draw();
    EXPECT_EQ(test.All(), before) << "SetSize " << c.setsize;
    SetColor(9, 9, 9);
    DrawRect(float(-c.x), float(-c.y), 1, 1);  // surface pixel (0, 0) when the origin is right
    EXPECT_EQ(test.At(0, 0), (TRgba{9, 9, 9})) << "SetSize " << c.setsize;
    Clear();
  }
}

TEST_F(PoseTest, TintMultipliesTheCellAndPartialAlphaBlends) {
  SetSize = 100;
  auto strip = std::make_shared<TImageStrip>(StripOf({
      CellOf(20, 10,
             [](int32_t u, int32_t) {
               return u < 10 ? TRgba{200, 100, 50, 255} : TRgba{255, 255, 255, 128};
             }),
  }));
  UseParts({{"arm", strip}}, "0");
  Character->bodypartr["arm"] = "128";
  Character->bodypartg["arm"] = "255";
  Character->bodypartb["arm"] = "0";
  SetClearColor(60, 60, 60);
  Clear();
  DrawFrame(TFrameBuilder().Add("", 0.5f, 0.5f, -1).Add("arm", 0.9f, 0.5f, 0));
  // Cell from (215, 225) to (255, 245); its left half opaque, its right half half-covering.
  EXPECT_TRUE(Near(test.At(220, 235), {100, 100, 0}, 1)) << test.At(220, 235);
  // tint (128, 255, 0) * 128/255 + 60 * 127/255
  EXPECT_TRUE(Near(test.At(250, 235), {94, 158, 30}, 1)) << test.At(250, 235);
}

TEST_F(PoseTest, LaterJointsCoverEarlierOnes) {
  SetSize = 100;
  UseParts({{"a", std::make_shared<TImageStrip>(SolidStrip(20, 10, Red))},
            {"b", std::make_shared<TImageStrip>(SolidStrip(20, 10, Blue))}},
           "0");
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
  SetSize = 100;
  UseParts({{"arm", QuadrantStrip(20, 10)}, {"leg", QuadrantStrip(20, 10)}});
  Character->bodypart["leg"] = "2";  // past the strip's two cells
  Character->bodypart["hand"] = "1";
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
  Clear();
  DrawFrame(withOnly(troubled));
  EXPECT_EQ(test.All(), expected);

  Clear();
  auto black = test.All();
  troubled.frame->joints.pop_back();
  DrawFrame(troubled);
  EXPECT_EQ(test.All(), black);
  Character->bodypart["leg"] = "-1";
  DrawFrame(TFrameBuilder().Add("", 0.5f, 0.5f, -1).Add("leg", 0.8f, 0.8f, 0));
  EXPECT_EQ(test.All(), black);
}
