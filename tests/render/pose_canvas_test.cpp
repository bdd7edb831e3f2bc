// The pose editor's overlay on the canvas: placed where DrawCharacter puts the character, with
// the neighbouring frames of the animation as onion skin.
#include "render/pose_canvas.h"

#include "gtest/gtest.h"
#include "tests/support/surface.h"

namespace {
// Frame k: a vertical bone from (x, 0.25) down to (x, 0.75), x = 0.25, 0.5, 0.75 for k = 0..2.
std::shared_ptr<TAnim> ThreeFrames() {
  auto anim = std::make_shared<TAnim>();
  for (int32_t k = 0; k < 3; ++k) {
    auto frame = std::make_shared<TFrame>();
    frame->num = k;
    frame->joints.reserve(2);
    for (int32_t j = 0; j < 2; ++j) {
      TJoint& joint = frame->joints.emplace_back();
      joint.id = j;
      joint.x = 0.25f + 0.25f * float(k);
      joint.y = 0.25f + 0.5f * float(j);
      joint.frame = frame.get();
      if (j > 0) joint.parent = &frame->joints[0];
    }
    anim->framelist.push_back(frame);
  }
  return anim;
}

// A 64-pixel cell at zoom 2 in a 300 x 200 target: DrawCharacter puts its corner at
// (150 - 64, 100 - 64) and a cell unit is 128 pixels.
TDocument DocAtZoom2() {
  TDocument doc;
  doc.imageset.size = 64;
  doc.zoom = 2;
  return doc;
}
}  // namespace

TEST(PoseCanvas, ThePlacementIsDrawCharacters) {
  const TPosePlacement at = PosePlacement(DocAtZoom2(), 300, 200);
  EXPECT_EQ(at.originX, 86);
  EXPECT_EQ(at.originY, 36);
  EXPECT_EQ(at.unit, 128);
  // Odd sizes and odd cells round as DrawCharacter does: whole pixels, halves down.
  TDocument odd;
  odd.imageset.size = 33;
  odd.zoom = 3;
  const TPosePlacement oddAt = PosePlacement(odd, 431, 471);
  EXPECT_EQ(oddAt.originX, 215 - 16 * 3);
  EXPECT_EQ(oddAt.originY, 235 - 16 * 3);
  EXPECT_EQ(oddAt.unit, 99);
}

// Columns of the bones at x 0.25, 0.5 and 0.75: pixels 118, 150 and 182; row 100 is the
// middle of every bone.
TEST(PoseCanvas, OnionSkinShowsTheNeighboursWrappingAtTheEnds) {
  const TDocument doc = DocAtZoom2();
  const auto anim = ThreeFrames();
  const TRgba background{0, 0, 0};
  struct Case {
    const char* what;
    int32_t frame;
    bool onion;
    int32_t previousColumn, nextColumn;  // -1: no onion bone expected
  } cases[] = {
      {"off", 1, false, -1, -1},
      {"the middle frame", 1, true, 118, 182},
      {"the first frame: the last is before it", 0, true, 182, 150},
      {"the last frame: the first is after it", 2, true, 150, 118},
  };
  for (const Case& c : cases) {
    TTestSurface test{300, 200};
    DrawFrameOverlay(*test.surface, doc, anim.get(), *anim->framelist[size_t(c.frame)], -1,
                     c.onion);
    const int32_t own = 118 + 32 * c.frame;
    EXPECT_NE(test.At(own, 100), background) << c.what << ": the frame's own bone";
    for (int32_t column : {118, 150, 182}) {
      if (column == own) continue;
      const TRgba got = test.At(column, 100);
      if (column == c.previousColumn) {
        EXPECT_GT(got.r, got.g) << c.what << ": the previous frame, reddish, at " << column;
      } else if (column == c.nextColumn) {
        EXPECT_GT(got.g, got.r) << c.what << ": the next frame, greenish, at " << column;
      } else {
        EXPECT_EQ(got, background) << c.what << ": nothing at " << column;
      }
    }
  }
  // A frame that is not its animation's frame of that number shows no neighbours.
  TTestSurface test{300, 200};
  auto stray = ThreeFrames();
  DrawFrameOverlay(*test.surface, doc, anim.get(), *stray->framelist[1], -1, true);
  EXPECT_EQ(test.At(118, 100), background);
  EXPECT_EQ(test.At(182, 100), background);
}
