/*
 * Checks how a view picks its current frame from an animation, what a new document and view start
 * with, and which changes make two documents count as different characters. The view shares
 * ownership of its current frame, so the frame can outlive the animation it came from. Frame and
 * animation comparisons go by pointer, not by content.
 */
#include "model/state.h"

#include "gtest/gtest.h"

namespace {
// Frames without joints, numbered by their index.
std::shared_ptr<TAnim> AnimWithFrames(int count) {
  auto anim = std::make_shared<TAnim>();
  for (int k = 0; k < count; ++k) {
    auto frame = std::make_shared<TFrame>();
    frame->num = k;
    anim->framelist.push_back(frame);
  }
  return anim;
}

struct StateTest : testing::Test {
  TDocument Doc;  // a fresh document and view for every case
  TView View;
};
}  // namespace

// Going past the end takes the remainder: with three frames, 7 selects 1. A negative number always
// selects the last frame, however far below zero: -5 gives 2, where a wrapping remainder would
// give 1.
TEST_F(StateTest, SetFrameWrapsForwardByRemainderAndBackwardToTheLast) {
  View.anim = AnimWithFrames(3);
  struct Case {
    int32_t n, expected;
  } cases[] = {{0, 0},  {2, 2},  {3, 0},         {4, 1},        {7, 1},
               {-1, 2}, {-5, 2}, {INT32_MAX, 1}, {INT32_MIN, 2}};
  for (const Case& c : cases) {
    SetFrame(View, c.n);
    // Stops the test if no frame was selected, before the comparison below.
    ASSERT_TRUE(View.frame) << "n " << c.n;
    EXPECT_EQ(View.frame, View.anim->framelist[size_t(c.expected)]) << "n " << c.n;
  }
}

TEST_F(StateTest, SetFrameWithOneFrameAlwaysSelectsIt) {
  View.anim = AnimWithFrames(1);
  for (int32_t n : {-7, -1, 0, 1, 2, 1000}) {
    SetFrame(View, n);
    EXPECT_EQ(View.frame, View.anim->framelist[0]) << "n " << n;
  }
}

// An animation with no frames and no animation at all are both left alone, without a division by a
// zero frame count.
TEST_F(StateTest, SetFrameWithoutFramesLeavesTheCurrentFrame) {
  auto previous = AnimWithFrames(2);
  View.frame = previous->framelist[1];
  View.anim = AnimWithFrames(0);
  SetFrame(View, 1);
  EXPECT_EQ(View.frame, previous->framelist[1]);
  View.anim.reset();
  SetFrame(View, 0);
  EXPECT_EQ(View.frame, previous->framelist[1]);
}

TEST_F(StateTest, FrameOfADroppedAnimationStaysAlive) {
  View.anim = AnimWithFrames(2);
  SetFrame(View, 1);
  // Drops the two-frame animation; only View.frame still holds its frame 1. Its num can still be
  // read, and num + 1 selects index 2 of the new animation.
  View.anim = AnimWithFrames(5);
  EXPECT_EQ(View.frame->num, 1);
  SetFrame(View, View.frame->num + 1);
  EXPECT_EQ(View.frame, View.anim->framelist[2]);
}

TEST_F(StateTest, StartValues) {
  EXPECT_TRUE(Doc.imageset.strips.empty());
  EXPECT_TRUE(Doc.animations.empty());
  EXPECT_EQ(Doc.path, "");
  EXPECT_FALSE(View.anim);
  EXPECT_FALSE(View.frame);
  EXPECT_EQ(Doc.zoom, 1);
  EXPECT_EQ(Doc.imageset.size, 0);
  EXPECT_EQ(View.part, "");
  EXPECT_EQ(View.frameDelay, 200);
  EXPECT_EQ(View.lastFrameTime, 0);
}

// What a character file keeps counts as a change; the zoom and where the file lies do not.
TEST_F(StateTest, SameCharacterComparesWhatTheFileKeepsButTheZoomAndPath) {
  TDocument base;
  base.imageset = {"imagesets/a", 32, {{"arm", std::make_shared<TImageStrip>()}}};
  base.look = DefaultLook(base.imageset);
  base.animations = {AnimWithFrames(1)};
  struct Case {
    const char* change;
    void (*apply)(TDocument&);
    bool same;
  } cases[] = {
      {"nothing", [](TDocument&) {}, true},
      {"zoom", [](TDocument& d) { d.zoom = 3; }, true},
      {"path", [](TDocument& d) { d.path = "x.character"; }, true},
      {"cell", [](TDocument& d) { d.look["arm"].cell = 1; }, false},
      {"tint", [](TDocument& d) { d.look["arm"].blue = 0; }, false},
      {"set", [](TDocument& d) { d.imageset.strips["arm"] = std::make_shared<TImageStrip>(); },
       false},
      {"set folder", [](TDocument& d) { d.imageset.folder = "imagesets/b"; }, false},
      {"animation added", [](TDocument& d) { d.animations.push_back(AnimWithFrames(2)); }, false},
      {"animation replaced", [](TDocument& d) { d.animations[0] = AnimWithFrames(1); }, false},
      {"export option", [](TDocument& d) { d.options.padding = 2; }, false},
  };
  for (const Case& c : cases) {
    // The copy shares its strips and animations with base, so they compare equal until a case
    // replaces one. A replacement with the same content still counts as a change, as "animation
    // replaced" shows.
    TDocument changed = base;
    c.apply(changed);
    EXPECT_EQ(SameCharacter(base, changed), c.same) << c.change;
  }
}
