#include "render/pose_overlay.h"

#include <cmath>

#include "gtest/gtest.h"
#include "tests/support/surface.h"

namespace {
constexpr TRgba kRim{16, 16, 16}, kBone{245, 245, 245}, kJoint{0, 220, 255};
constexpr TRgba kRoot{255, 150, 0}, kSelected{255, 255, 0};

struct TJointPlan {
  float x, y;
  int parent;  // index of an earlier joint, or -1 for a root
};

std::shared_ptr<TFrame> FrameOf(const std::vector<TJointPlan>& plans) {
  auto frame = std::make_shared<TFrame>();
  frame->joints.reserve(plans.size());
  for (const TJointPlan& plan : plans) {
    TJoint& joint = frame->joints.emplace_back();
    joint.id = int32_t(frame->joints.size() - 1);
    joint.x = plan.x;
    joint.y = plan.y;
    joint.frame = frame.get();
    joint.parent = plan.parent < 0 ? nullptr : &frame->joints[size_t(plan.parent)];
  }
  return frame;
}

// Origin (20, 30) and 100 pixels per cell unit: the root lands on pixel (70, 80), j1 straight
// above it on (70, 55), j2 to the right of j1 on (95, 55).
constexpr float kOriginX = 20, kOriginY = 30, kUnit = 100;
std::shared_ptr<TFrame> Arm() {
  return FrameOf({{0.5f, 0.5f, -1}, {0.5f, 0.25f, 0}, {0.75f, 0.25f, 1}});
}

struct PoseOverlayTest : testing::Test {
  TTestSurface test{200, 200};
  void Draw(const TFrame& frame, int32_t selected = -1, const TFrame* previous = nullptr,
            const TFrame* next = nullptr) {
    DrawPoseOverlay(*test.surface, frame, kOriginX, kOriginY, kUnit, selected, previous, next);
  }
};
}  // namespace

// Marks are centred on the joint's pixel: j1's handle is a 7 x 7 square on pixel (70, 55),
// its bright fill 5 x 5.
TEST_F(PoseOverlayTest, HandlesBonesAndRootsLandOnTheirPixels) {
  auto arm = Arm();
  Draw(*arm);
  EXPECT_EQ(test.At(70, 55), kJoint) << "j1's handle";
  EXPECT_EQ(test.At(68, 53), kJoint) << "j1's handle, first fill pixel";
  EXPECT_EQ(test.At(67, 52), kRim) << "j1's rim";
  EXPECT_EQ(test.At(73, 58), kRim) << "j1's rim";
  EXPECT_EQ(test.At(66, 52), Black) << "left of j1's handle";
  EXPECT_EQ(test.At(67, 51), Black) << "above j1's handle";
  // The bone j1 -> j2 runs along row 55: bright there, rim on the rows above and below.
  EXPECT_EQ(test.At(82, 55), kBone);
  EXPECT_EQ(test.At(82, 54), kRim);
  EXPECT_EQ(test.At(82, 56), kRim);
  EXPECT_EQ(test.At(82, 53), Black);
  EXPECT_EQ(test.At(82, 57), Black);
  EXPECT_EQ(test.At(92, 55), kRim) << "j2's handle over the bone's end";
  // The bone root -> j1 runs up column 70.
  EXPECT_EQ(test.At(70, 67), kBone);
  EXPECT_EQ(test.At(69, 67), kRim);
  EXPECT_EQ(test.At(71, 67), kRim);
  EXPECT_EQ(test.At(72, 67), Black);
  // The root is a diamond: its colour up to 3 pixels away (counting along x plus along y),
  // its rim up to 5.
  EXPECT_EQ(test.At(70, 80), kRoot);
  EXPECT_EQ(test.At(68, 81), kRoot);
  EXPECT_EQ(test.At(66, 80), kRim);
  EXPECT_EQ(test.At(67, 82), kRim);
  EXPECT_EQ(test.At(66, 82), Black);
  EXPECT_EQ(test.At(73, 83), Black);
}

TEST_F(PoseOverlayTest, TheSelectedJointIsLargerAndHighlighted) {
  auto arm = Arm();
  Draw(*arm, 1);
  EXPECT_EQ(test.At(70, 55), kSelected);
  EXPECT_EQ(test.At(66, 55), kSelected) << "the larger fill";
  EXPECT_EQ(test.At(65, 55), kRim) << "the larger rim";
  EXPECT_EQ(test.At(64, 55), Black);
  EXPECT_EQ(test.At(95, 55), kJoint) << "the others stay";
  TTestSurface root{200, 200};
  DrawPoseOverlay(*root.surface, *arm, kOriginX, kOriginY, kUnit, 0, nullptr, nullptr);
  EXPECT_EQ(root.At(70, 80), kSelected) << "a selected root";
  EXPECT_EQ(root.At(65, 80), kSelected) << "a selected root's larger fill";
  EXPECT_EQ(root.At(64, 80), kRim) << "a selected root's larger rim";
}

TEST_F(PoseOverlayTest, OnionSkinsAreFaintAndBehind) {
  auto arm = Arm();
  auto previous = FrameOf({{0.1f, 1.25f, -1}, {1.5f, 1.25f, 0}});  // along row 155
  auto next = FrameOf({{0.1f, 1.5f, -1}, {1.5f, 1.5f, 0}, {0.5f, 0.1f, 1}});
  Draw(*arm, -1, previous.get(), next.get());
  // White at alpha 110 tinted, over black: each channel is about 110 / 255 of the tint.
  EXPECT_TRUE(Near(test.At(100, 155), {110, 41, 41}, 2)) << test.At(100, 155);
  EXPECT_EQ(test.At(100, 153), Black);
  EXPECT_EQ(test.At(100, 157), Black);
  EXPECT_TRUE(Near(test.At(100, 180), {41, 110, 55}, 2)) << test.At(100, 180);
  // Onion bones go under the frame's own: next's last bone crosses j1 -> j2 there.
  EXPECT_EQ(test.At(81, 55), kBone);
  // Joints of onion frames get no handles.
  EXPECT_EQ(test.At(168, 152), Black);
}

TEST_F(PoseOverlayTest, JointAtFindsExactlyTheDrawnHandle) {
  auto arm = Arm();
  Draw(*arm);
  int32_t found = 0;
  for (int32_t y = 45; y < 66; ++y) {
    for (int32_t x = 60; x < 81; ++x) {
      const bool at = JointAt(*arm, kOriginX, kOriginY, kUnit, x, y, kJointHandleRadius) == 1;
      found += at;
      const TRgba c = test.At(x, y);
      if (at) {
        EXPECT_TRUE(c == kJoint || c == kRim) << x << ", " << y << ": " << c;
      } else {
        EXPECT_NE(c, kJoint) << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(found, 49);
  EXPECT_EQ(JointAt(*arm, kOriginX, kOriginY, kUnit, 95, 55, kJointHandleRadius), 2);
  EXPECT_EQ(JointAt(*arm, kOriginX, kOriginY, kUnit, 70, 80, kJointHandleRadius), 0);
  EXPECT_EQ(JointAt(*arm, kOriginX, kOriginY, kUnit, 82, 55, kJointHandleRadius), -1);
  EXPECT_EQ(JointAt(*arm, kOriginX, kOriginY, kUnit, 82, 55, 20), 2) << "a wider reach";
}

TEST_F(PoseOverlayTest, OverlappingHandlesGiveTheOneOnTop) {
  // j1 and j2 two pixels apart: j2 is drawn later, over j1, unless j1 is selected.
  auto frame = FrameOf({{0.5f, 0.5f, -1}, {0.5f, 0.25f, 0}, {0.52f, 0.25f, 1}});
  Draw(*frame);
  EXPECT_EQ(test.At(71, 55), kJoint);
  EXPECT_EQ(JointAt(*frame, kOriginX, kOriginY, kUnit, 71, 55, kJointHandleRadius), 2);
  EXPECT_EQ(JointAt(*frame, kOriginX, kOriginY, kUnit, 71, 55, kJointHandleRadius, 1), 1);
  EXPECT_EQ(JointAt(*frame, kOriginX, kOriginY, kUnit, 67, 55, kJointHandleRadius), 1)
      << "where only j1's handle is";
}

TEST_F(PoseOverlayTest, JointsAtNoNumberOrFarAwayDrawNothing) {
  auto frame = FrameOf({{NAN, 0.5f, -1}, {0.5f, INFINITY, 0}, {1e30f, -1e30f, 1}});
  Draw(*frame, 2);
  for (uint8_t value : test.All()) {
    if (value != 0 && value != 255) FAIL() << "something was drawn";
  }
  EXPECT_EQ(JointAt(*frame, kOriginX, kOriginY, kUnit, 70, 80, kJointHandleRadius), -1);
}
