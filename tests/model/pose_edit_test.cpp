/*
 * Checks pose and animation editing: copying, moving joints with what hangs below them, and
 * inserting, deleting, reordering and interpolating frames. Helpers build small skeletons from
 * positions and parent indices, a test applies edits, and other helpers read the result back as
 * parent indices, root positions and frame numbers. Joints point to their parent by raw pointer
 * into their own frame's vector, so several checks ask whether those links still lead inside the
 * right frame. The frame-list tests store a frame's original number in its root's x, which shows
 * the order independently of num.
 */
#include "model/pose_edit.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "errors/errors.h"
#include "gtest/gtest.h"
#include "tests/support/message.h"

namespace {
// One joint to be built by FrameOf; its place in the list becomes the joint's id and index.
struct TJointPlan {
  float x, y;
  int parent;  // index of an earlier joint, or -1 for a root
};

// A frame with joints j0, j1, ... (id = index), linked as the plans say.
std::shared_ptr<TFrame> FrameOf(const std::vector<TJointPlan>& plans, int32_t num = 0) {
  auto frame = std::make_shared<TFrame>();
  frame->num = num;
  // Parent links are pointers into this vector, so the full size is reserved first: a reallocation
  // while adding joints would leave the earlier links dangling.
  frame->joints.reserve(plans.size());
  for (const TJointPlan& plan : plans) {
    TJoint& joint = frame->joints.emplace_back();
    joint.id = int32_t(frame->joints.size() - 1);
    joint.name = "j" + std::to_string(joint.id);
    joint.x = plan.x;
    joint.y = plan.y;
    joint.frame = frame.get();
    // Only joints already added can be linked to, which is why a plan's parent index must be
    // smaller than its own.
    joint.parent = plan.parent < 0 ? nullptr : &frame->joints[size_t(plan.parent)];
  }
  return frame;
}

// The pointer's distance from the first joint is the index, so the parent must lie in this frame's
// own vector. A root has a null parent and reads as -1, as in TJointPlan.
int ParentIndex(const TFrame& frame, size_t j) {
  const TJoint* parent = frame.joints[j].parent;
  return parent ? int(parent - frame.joints.data()) : -1;
}

// Ids, names, parent links and frame links as FrameOf made them.
void ExpectSkeleton(const TFrame& frame, const std::vector<int>& parents, const std::string& what) {
  // A size mismatch ends this helper before the loop can index past the joints; the calling test
  // goes on.
  ASSERT_EQ(frame.joints.size(), parents.size()) << what;
  for (size_t j = 0; j < parents.size(); ++j) {
    EXPECT_EQ(frame.joints[j].id, int32_t(j)) << what;
    EXPECT_EQ(frame.joints[j].name, "j" + std::to_string(j)) << what;
    EXPECT_EQ(ParentIndex(frame, j), parents[j]) << what << " joint " << j;
    EXPECT_EQ(frame.joints[j].frame, &frame) << what << " joint " << j;
  }
}

// Root j0 at the middle; j1 straight above it with j2 above that; j3 to the right of j0;
// a second root j4 with its child j5.
std::vector<TJointPlan> Figure() {
  return {{0.5f, 0.5f, -1}, {0.5f, 0.3f, 0},  {0.5f, 0.1f, 1},
          {0.7f, 0.5f, 0},  {0.2f, 0.8f, -1}, {0.2f, 0.9f, 4}};
}
// Parents of the joints in Figure(), in the same order; the two must be changed together.
const std::vector<int> kFigureParents = {-1, 0, 1, 0, -1, 4};

std::shared_ptr<TAnim> AnimOf(const std::vector<std::vector<TJointPlan>>& frames) {
  auto anim = std::make_shared<TAnim>();
  for (const auto& plans : frames) {
    // The list's size before the push is the new frame's index, so num counts up from 0.
    anim->framelist.push_back(FrameOf(plans, int32_t(anim->framelist.size())));
  }
  return anim;
}

// Frames told apart by their root's x, which is the frame's original number.
std::shared_ptr<TAnim> NumberedAnim(int frames) {
  std::vector<std::vector<TJointPlan>> plans;
  for (int k = 0; k < frames; ++k) plans.push_back({{float(k), 0, -1}, {float(k), 1, 0}});
  return AnimOf(plans);
}

// Gives the frames' order by content: after a move, {1, 2, 1} tells which original frame stands
// where, whatever num says.
std::vector<float> RootXs(const TAnim& anim) {
  std::vector<float> xs;
  for (const auto& frame : anim.framelist) xs.push_back(frame->joints[0].x);
  return xs;
}

// After an edit, num must equal the position in the list again. The joint counts are compared with
// frame 0 to catch a frame that lost or gained joints.
void ExpectNumbered(const TAnim& anim) {
  for (size_t k = 0; k < anim.framelist.size(); ++k) {
    EXPECT_EQ(anim.framelist[k]->num, int32_t(k));
    EXPECT_EQ(anim.framelist[k]->joints.size(), anim.framelist[0]->joints.size());
  }
}

// The difference between two angles in degrees, wrapped into [-180, 180).
double AngleGap(double a, double b) {
  // The remainder is taken to the nearest multiple of 360, so -175 against an expected 185 differs
  // by -360 and gives 0.
  return std::remainder(a - b, 360.0);
}

}  // namespace

TEST(PoseEditTest, CopiesLinkInsideTheCopy) {
  auto original = AnimOf({Figure(), Figure()});
  original->name = "walk";
  original->path = "animations/walk";
  auto copy = CopyAnim(*original);
  EXPECT_EQ(copy->name, "walk");
  EXPECT_EQ(copy->path, "animations/walk");
  ASSERT_EQ(copy->framelist.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    // Different pointers show that the frames themselves were copied, not just the list that holds
    // them.
    EXPECT_NE(copy->framelist[k], original->framelist[k]);
    EXPECT_EQ(copy->framelist[k]->num, int32_t(k));
    ExpectSkeleton(*copy->framelist[k], kFigureParents, "copy");
  }
  // Moving a joint in the copy would show up in the original if the two still shared joints.
  StretchJoint(*copy->framelist[0], 0, 0, 0);
  EXPECT_EQ(original->framelist[0]->joints[0].x, 0.5f) << "the original is untouched";
}

// The tree is 0 with children 1 and 3, then 1-2-4 and 3-5, and a second root 6 with child 7. Below
// joint 1 come 2 and, through 2, 4. Results are in ascending order; a joint with nothing below it
// and an index outside the frame (8 is one past the end) both give an empty list.
TEST(PoseEditTest, JointsBelowFollowParentLinks) {
  auto frame = FrameOf(
      {{0, 0, -1}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 2}, {0, 0, 3}, {0, 0, -1}, {0, 0, 6}});
  EXPECT_EQ(JointsBelow(*frame, 1), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(JointsBelow(*frame, 0), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(JointsBelow(*frame, 6), (std::vector<int32_t>{7}));
  EXPECT_TRUE(JointsBelow(*frame, 7).empty());
  EXPECT_TRUE(JointsBelow(*frame, 8).empty());
  EXPECT_TRUE(JointsBelow(*frame, -1).empty());
}

// Each move starts from Figure() and gives every joint's expected position.
TEST(PoseEditTest, JointMovesFollowForwardKinematics) {
  enum TMove { Rotate, Stretch, Nudge };
  struct TCase {
    const char* what;
    std::vector<TJointPlan> start;
    TMove move;
    int joint;
    // The target position for Rotate and Stretch, but an offset from the present position for
    // Nudge.
    float x, y;
    std::vector<std::pair<float, float>> expected;
  };
  const auto figure = Figure();
  // Figure() with j1 and j2 placed elsewhere, so that a turn can start from another angle.
  auto bent = [&](float x1, float y1, float x2, float y2) {
    auto plans = figure;
    plans[1].x = x1, plans[1].y = y1, plans[2].x = x2, plans[2].y = y2;
    return plans;
  };
  // Positions have y growing downward. In the first case j1 lies 0.2 above j0, at -90 degrees, and
  // the target lies to the right, at 0: j1 keeps its length and lands on (0.7, 0.5), and j2 turns
  // with it to (0.9, 0.5). In the third, j1 goes from 135 to -135 degrees, a quarter turn across
  // 180, which carries j2's offset from (0, 0.2) to (-0.2, 0). The target gives only the
  // direction, except for a root, which moves to it.
  const std::vector<TCase> cases = {
      {"turn a quarter clockwise, target beyond the bone's length",
       figure,
       Rotate,
       1,
       0.9f,
       0.5f,
       {{0.5f, 0.5f}, {0.7f, 0.5f}, {0.9f, 0.5f}, {0.7f, 0.5f}, {0.2f, 0.8f}, {0.2f, 0.9f}}},
      {"turn from left to down, target short of the bone",
       bent(0.3f, 0.5f, 0.3f, 0.3f),
       Rotate,
       1,
       0.5f,
       0.55f,
       {{0.5f, 0.5f}, {0.5f, 0.7f}, {0.3f, 0.7f}, {0.7f, 0.5f}, {0.2f, 0.8f}, {0.2f, 0.9f}}},
      {"turn from down-left to up-left across 180 degrees",
       bent(0.3f, 0.7f, 0.3f, 0.9f),
       Rotate,
       1,
       0.1f,
       0.1f,
       {{0.5f, 0.5f}, {0.3f, 0.3f}, {0.1f, 0.3f}, {0.7f, 0.5f}, {0.2f, 0.8f}, {0.2f, 0.9f}}},
      {"turn from up-left to down-left across 180 degrees",
       bent(0.3f, 0.3f, 0.1f, 0.3f),
       Rotate,
       1,
       0.3f,
       0.7f,
       {{0.5f, 0.5f}, {0.3f, 0.7f}, {0.3f, 0.9f}, {0.7f, 0.5f}, {0.2f, 0.8f}, {0.2f, 0.9f}}},
      {"turn the last bone alone",
       figure,
       Rotate,
       2,
       0.1f,
       0.3f,
       {{0.5f, 0.5f}, {0.5f, 0.3f}, {0.3f, 0.3f}, {0.7f, 0.5f}, {0.2f, 0.8f}, {0.2f, 0.9f}}},
      {"dragging a root moves its own figure",
       figure,
       Rotate,
       0,
       0.6f,
       0.4f,
       {{0.6f, 0.4f}, {0.6f, 0.2f}, {0.6f, 0.0f}, {0.8f, 0.4f}, {0.2f, 0.8f}, {0.2f, 0.9f}}},
      {"dragging the second root",
       figure,
       Rotate,
       4,
       0.3f,
       0.7f,
       {{0.5f, 0.5f}, {0.5f, 0.3f}, {0.5f, 0.1f}, {0.7f, 0.5f}, {0.3f, 0.7f}, {0.3f, 0.8f}}},
      {"stretch moves the joint and those below",
       figure,
       Stretch,
       1,
       0.6f,
       0.2f,
       {{0.5f, 0.5f}, {0.6f, 0.2f}, {0.6f, 0.0f}, {0.7f, 0.5f}, {0.2f, 0.8f}, {0.2f, 0.9f}}},
      {"nudge by a pixel's worth",
       figure,
       Nudge,
       1,
       0.01f,
       -0.02f,
       {{0.5f, 0.5f}, {0.51f, 0.28f}, {0.51f, 0.08f}, {0.7f, 0.5f}, {0.2f, 0.8f}, {0.2f, 0.9f}}},
      {"a target on the parent joint turns nothing",
       figure,
       Rotate,
       1,
       0.5f,
       0.5f,
       {{0.5f, 0.5f}, {0.5f, 0.3f}, {0.5f, 0.1f}, {0.7f, 0.5f}, {0.2f, 0.8f}, {0.2f, 0.9f}}},
      {"a target that is not a number changes nothing",
       figure,
       Stretch,
       1,
       NAN,
       0.5f,
       {{0.5f, 0.5f}, {0.5f, 0.3f}, {0.5f, 0.1f}, {0.7f, 0.5f}, {0.2f, 0.8f}, {0.2f, 0.9f}}},
      {"a joint outside the frame changes nothing",
       figure,
       Rotate,
       6,
       0.0f,
       0.0f,
       {{0.5f, 0.5f}, {0.5f, 0.3f}, {0.5f, 0.1f}, {0.7f, 0.5f}, {0.2f, 0.8f}, {0.2f, 0.9f}}},
  };
  for (const TCase& c : cases) {
    auto frame = FrameOf(c.start);
    // Measured before the move, to compare with after a rotation.
    const double lengthBefore = BoneLength(frame->joints[1]);
    if (c.move == Rotate) RotateJoint(*frame, c.joint, c.x, c.y);
    if (c.move == Stretch) StretchJoint(*frame, c.joint, c.x, c.y);
    if (c.move == Nudge) NudgeJoint(*frame, c.joint, c.x, c.y);
    for (size_t j = 0; j < c.expected.size(); ++j) {
      EXPECT_NEAR(frame->joints[j].x, c.expected[j].first, 1e-6) << c.what << ", joint " << j;
      EXPECT_NEAR(frame->joints[j].y, c.expected[j].second, 1e-6) << c.what << ", joint " << j;
    }
    // Rotation must keep the bone's length however far away the target is; a stretch is free to
    // change it.
    if (c.move == Rotate) {
      EXPECT_NEAR(BoneLength(frame->joints[1]), lengthBefore, 1e-6) << c.what;
    }
    // A move changes positions only, so ids, names and links must come out as they went in.
    ExpectSkeleton(*frame, kFigureParents, c.what);
  }
}

// Angles run from the parent to the joint with y downward: a joint below its parent is at 90
// degrees, one above at -90. The coordinates are exact in binary, which allows the tight
// tolerance.
TEST(PoseEditTest, BoneAngleAndLengthForTheStatusBar) {
  struct TCase {
    float x, y;
    double degrees;
  };
  const std::vector<TCase> cases = {{0.75f, 0.5f, 0},   {0.5f, 0.75f, 90},  {0.5f, 0.25f, -90},
                                    {0.25f, 0.5f, 180}, {0.75f, 0.75f, 45}, {0.25f, 0.25f, -135}};
  for (const TCase& c : cases) {
    auto frame = FrameOf({{0.5f, 0.5f, -1}, {c.x, c.y, 0}});
    EXPECT_NEAR(BoneAngleDegrees(frame->joints[1]), c.degrees, 1e-9) << c.x << ", " << c.y;
    EXPECT_NEAR(BoneLength(frame->joints[1]), std::hypot(c.x - 0.5, c.y - 0.5), 1e-9);
  }
  // Neither a root nor a joint lying on its parent has a direction, and both must read as exactly
  // 0.
  auto frame = FrameOf({{0.5f, 0.5f, -1}, {0.5f, 0.5f, 0}});
  EXPECT_EQ(BoneAngleDegrees(frame->joints[0]), 0) << "a root";
  EXPECT_EQ(BoneLength(frame->joints[0]), 0) << "a root";
  EXPECT_EQ(BoneAngleDegrees(frame->joints[1]), 0) << "a bone of no length";
}

TEST(PoseEditTest, InsertDeleteAndMoveFramesKeepNumbersInOrder) {
  auto anim = NumberedAnim(3);
  // The copy goes right behind its source and its index is returned: copying frame 1 of 0, 1, 2
  // gives 0, 1, 1, 2 and returns 2.
  EXPECT_EQ(InsertFrameCopy(*anim, 1), 2);
  EXPECT_EQ(RootXs(*anim), (std::vector<float>{0, 1, 1, 2}));
  EXPECT_NE(anim->framelist[1], anim->framelist[2]);
  // The copied child must point to the root in its own frame, not to the one in the source frame.
  EXPECT_EQ(anim->framelist[2]->joints[1].parent, &anim->framelist[2]->joints[0]);
  ExpectNumbered(*anim);

  DeleteFrame(*anim, 0);
  EXPECT_EQ(RootXs(*anim), (std::vector<float>{1, 1, 2}));
  ExpectNumbered(*anim);

  // MoveFrame returns the frame's new index. Here the last of 1, 1, 2 goes one place forward,
  // giving 1, 2, 1.
  EXPECT_EQ(MoveFrame(*anim, 2, -1), 1);
  EXPECT_EQ(RootXs(*anim), (std::vector<float>{1, 2, 1}));
  EXPECT_EQ(MoveFrame(*anim, 0, -1), 0) << "the first frame stays first";
  EXPECT_EQ(MoveFrame(*anim, 2, +1), 2) << "the last frame stays last";
  EXPECT_EQ(MoveFrame(*anim, 0, +1), 1);
  EXPECT_EQ(RootXs(*anim), (std::vector<float>{2, 1, 1}));
  ExpectNumbered(*anim);

  // Three frames are left, so index 3 is the first one past the end.
  EXPECT_THROW(InsertFrameCopy(*anim, 3), std::out_of_range);
  EXPECT_THROW(DeleteFrame(*anim, -1), std::out_of_range);
}

TEST(PoseEditTest, TheLastFrameCannotBeDeleted) {
  auto anim = NumberedAnim(1);
  EXPECT_EQ(MessageOf([&] { DeleteFrame(*anim, 0); }),
            "The last frame of an animation cannot be deleted.");
  // The refusal must come before anything is removed.
  EXPECT_EQ(anim->framelist.size(), 1u);
}

TEST(PoseEditTest, AFullAnimationTakesNoMoreFrames) {
  auto anim = NumberedAnim(1);
  // Fills the list with pointers to one and the same frame, which reaches the limit without
  // building thousands of skeletons.
  anim->framelist.resize(size_t(kMaxAnimFrames), anim->framelist[0]);
  EXPECT_EQ(MessageOf([&] { InsertFrameCopy(*anim, 0); }),
            "An animation can hold at most 65535 frames.");
  EXPECT_EQ(MessageOf([&] { InsertInbetweens(*anim, 0, 1); }),
            "An animation can hold at most 65535 frames.");
  EXPECT_EQ(anim->framelist.size(), size_t(kMaxAnimFrames));
}

// An earlier state of the animation (a shallow copy, as an undo history keeps it) keeps its
// frames as they were: frame edits replace renumbered frames rather than change them.
TEST(PoseEditTest, FrameEditsLeaveSharedFramesAlone) {
  auto anim = NumberedAnim(4);
  // Copying a TAnim copies its shared pointers, so both animations hold the same four frames at
  // first. Renumbering one of them in place would change num in the earlier state too.
  const TAnim before = *anim;
  MoveFrame(*anim, 0, +2);
  DeleteFrame(*anim, 0);
  InsertFrameCopy(*anim, 0);
  InsertInbetweens(*anim, 0, 2);
  ExpectNumbered(*anim);
  EXPECT_EQ(RootXs(before), (std::vector<float>{0, 1, 2, 3}));
  ExpectNumbered(before);
}

TEST(PoseEditTest, InbetweensTurnTheShorterWayAndChangeLengthsEvenly) {
  // Frame 0: root at (0.5, 0.5), bone j1 at 170 degrees and 0.2 long, j2 hanging straight
  // down from j1. Frame 1: root at (0.7, 0.3), j1 at -170 degrees and 0.4 long, j2 pointing
  // right from j1 (a turn of -90 degrees), j3 reattached from j1 to the root.
  auto polar = [](TJointPlan from, double degrees, double length, int parent) {
    const double radians = degrees * std::numbers::pi / 180;
    return TJointPlan{float(from.x + length * std::cos(radians)),
                      float(from.y + length * std::sin(radians)), parent};
  };
  const TJointPlan rootA{0.5f, 0.5f, -1}, rootB{0.7f, 0.3f, -1};
  const TJointPlan j1A = polar(rootA, 170, 0.2, 0), j1B = polar(rootB, -170, 0.4, 0);
  auto anim = AnimOf({{rootA, j1A, polar(j1A, 90, 0.1, 1), {0.1f, 0.1f, 1}},
                      {rootB, j1B, polar(j1B, 0, 0.1, 1), {0.5f, 0.9f, 0}}});
  // Returns the index of the first new frame; three in-betweens turn two frames into five.
  EXPECT_EQ(InsertInbetweens(*anim, 0, 3), 1);
  ASSERT_EQ(anim->framelist.size(), 5u);
  ExpectNumbered(*anim);
  for (int k = 1; k <= 3; ++k) {
    // Three in-betweens divide the gap into four equal steps: t is 0.25, 0.5 and 0.75, never 0 or
    // 1.
    const double t = k / 4.0;
    const TFrame& frame = *anim->framelist[size_t(k)];
    const std::string what = "in-between " + std::to_string(k);
    // j3 has different parents in the two frames; the in-betweens take the earlier frame's, j1.
    ExpectSkeleton(frame, {-1, 0, 1, 1}, what);
    EXPECT_NEAR(frame.joints[0].x, 0.5 + 0.2 * t, 1e-6) << what << ": straight root path";
    EXPECT_NEAR(frame.joints[0].y, 0.5 - 0.2 * t, 1e-6) << what << ": straight root path";
    // From 170 to -170 the shorter way is 20 degrees up through 180, so the middle frame stands at
    // 180 and not at 0. The angle tolerance is wider because rounding a float coordinate shifts
    // the angle of a 0.1 long bone by about 1e-5 degrees.
    EXPECT_NEAR(AngleGap(BoneAngleDegrees(frame.joints[1]), 170 + 20 * t), 0, 1e-4) << what;
    EXPECT_NEAR(BoneLength(frame.joints[1]), 0.2 + 0.2 * t, 1e-6) << what;
    EXPECT_NEAR(AngleGap(BoneAngleDegrees(frame.joints[2]), 90 - 90 * t), 0, 1e-4) << what;
    EXPECT_NEAR(BoneLength(frame.joints[2]), 0.1, 1e-6) << what;
    // With no common parent to turn around, j3 goes in a straight line: halfway it is at (0.3,
    // 0.5).
    EXPECT_NEAR(frame.joints[3].x, 0.1 + 0.4 * t, 1e-6) << what << ": reattached, straight";
    EXPECT_NEAR(frame.joints[3].y, 0.1 + 0.8 * t, 1e-6) << what << ": reattached, straight";
  }
  EXPECT_EQ(anim->framelist[4]->joints[0].x, 0.7f) << "the next frame follows the new ones";
}

TEST(PoseEditTest, InbetweensAfterTheLastFrameLeadBackToTheFirst) {
  auto anim = NumberedAnim(3);
  // The last frame's successor is frame 0, so the root goes from x 2 to 0 and passes 1 halfway.
  // The new frame is appended at index 3.
  EXPECT_EQ(InsertInbetweens(*anim, 2, 1), 3);
  EXPECT_EQ(RootXs(*anim), (std::vector<float>{0, 1, 2, 1}));
  ExpectNumbered(*anim);
}

TEST(PoseEditTest, InbetweenCountsOutsideOneToSixtyAreRefused) {
  auto anim = NumberedAnim(2);
  for (int32_t count : {0, -1, 61}) {
    EXPECT_EQ(MessageOf([&] { InsertInbetweens(*anim, 0, count); }),
              "The number of in-betweens must be from 1 to 60.")
        << count;
  }
  EXPECT_EQ(anim->framelist.size(), 2u);
  // 60 is the largest count accepted; with the two frames already there it makes 62.
  EXPECT_EQ(InsertInbetweens(*anim, 0, 60), 1);
  EXPECT_EQ(anim->framelist.size(), 62u);
}
