// The pose editor's commands without a window: drags and nudges of joints, frame edits, the
// animation files they end in, and the questions about unsaved animations.
#include <cmath>

#include "commands/anim_save.h"
#include "commands/character.h"
#include "commands/frames.h"
#include "commands/pose.h"
#include "model/anim_file.h"
#include "model/anim_versions.h"
#include "model/pose_edit.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/scratch.h"

namespace {
// A pose at (x, y) cell units: the hip is the root, the torso hangs from it and the head from
// the torso, both straight up a quarter cell.
std::shared_ptr<TFrame> Pose(int32_t num, float hipX) {
  auto frame = std::make_shared<TFrame>();
  frame->num = num;
  // The parent pointers set below point into this vector, so it must not reallocate while it
  // grows. Without room for three joints up front, a later emplace_back could leave an earlier
  // parent pointer dangling.
  frame->joints.reserve(3);
  const char* names[] = {"hip", "torso", "head"};
  for (int32_t k = 0; k < 3; ++k) {
    TJoint& joint = frame->joints.emplace_back();
    joint.id = k;
    joint.name = names[k];
    joint.frame = frame.get();
    joint.x = hipX;
    // Smaller y is higher on the canvas: the hip gets 0.5, the torso 0.25 and the head 0.
    joint.y = 0.5f - 0.25f * float(k);
    if (k > 0) joint.parent = &frame->joints[size_t(k - 1)];
  }
  return frame;
}

// Frame k's hip lies at x Hip(k).
float Hip(int32_t k) {
  // The frame tests compare hip positions with exact equality, so expected values should come from
  // this expression too. A literal such as 0.6f could differ from it in the last bit.
  return 0.5f + 0.1f * float(k);
}

// Flattens a pose so that two poses compare with one ==. Joint k's x lands at index 2k and its y
// at 2k + 1, and a different number of joints shows as a different length.
std::vector<float> Positions(const TFrame& frame) {
  std::vector<float> xy;
  for (const TJoint& joint : frame.joints) {
    xy.push_back(joint.x);
    xy.push_back(joint.y);
  }
  return xy;
}

// The canvas as the tests see it: the pose's cell corner at (100, 100), 32 pixels a cell unit,
// so the hip's handle is centred on pixel (116, 116), the torso's on (116, 108) and the
// head's on (116, 100).
const TPosePlacement kAt{100, 100, 32};

// Starts each test with a three-frame animation loaded from a real file, shown in the view with
// pose editing on. The dialogs are replaced by callbacks that take their answers from queues and
// record what they were asked, so a test queues its answers before it runs a command and compares
// the records afterwards.
struct PoseCommandsTest : CommandTest {
  TScratchDir dir;
  std::string walkPath;
  std::shared_ptr<TAnim> walk;  // as loaded, three frames with the hip at x 0.5, 0.6, 0.7
  // Replies for the save dialog, used from the front. An empty string stands for a cancelled
  // dialog, and so does a queue that has run out.
  std::deque<std::string> saveAnswers;
  // Replies for the number dialog; nullopt, or a queue that has run out, stands for cancel.
  std::deque<std::optional<int32_t>> numberAnswers;
  // Replies for yes-or-no questions; a queue that has run out answers no.
  std::deque<bool> confirmAnswers;
  std::vector<std::string> saveAsked, numberAsked, confirmed, statuses;

  void SetUp() override {
    CommandTest::SetUp();
    TAnim made;
    // The poses go through the encoder and the loader instead of being shown directly. That gives
    // the animation a file to be saved to, and editor.versions a record of what that file holds,
    // which the tests of the unsaved mark depend on.
    for (int32_t k = 0; k < 3; ++k) made.framelist.push_back(Pose(k, Hip(k)));
    walkPath = dir.Write("animations/walk", EncodeAnim(made));
    walk = LoadAnimFile(walkPath, "walk", editor.versions);
    ShowAnim(editor, walk);
    // Presses, drags and nudges have no effect while this is off, so it has to be set before a
    // test touches a handle.
    View.editPose = true;
    dialogs.saveFileIn = [this](const std::string& title, const std::string& folder) {
      saveAsked.push_back(title + "|" + folder);
      // front() on an empty deque is undefined, so the queue is tested before the read and again
      // before the pop.
      std::string answer = saveAnswers.empty() ? "" : saveAnswers.front();
      if (!saveAnswers.empty()) saveAnswers.pop_front();
      return answer;
    };
    dialogs.askNumber = [this](const std::string& title, const std::string& label, int32_t initial,
                               int32_t lowest, int32_t highest) {
      // The whole question is joined into one string, for example "title|label|1|1..60", so a test
      // checks the wording, the initial value and the limits in one comparison.
      numberAsked.push_back(title + "|" + label + "|" + std::to_string(initial) + "|" +
                            std::to_string(lowest) + ".." + std::to_string(highest));
      std::optional<int32_t> answer = numberAnswers.empty() ? std::nullopt : numberAnswers.front();
      if (!numberAnswers.empty()) numberAnswers.pop_front();
      return answer;
    };
    dialogs.confirm = [this](const std::string& text, bool) {
      confirmed.push_back(text);
      // An empty queue stops the && before front() is reached and gives false.
      bool answer = !confirmAnswers.empty() && confirmAnswers.front();
      if (!confirmAnswers.empty()) confirmAnswers.pop_front();
      return answer;
    };
    dialogs.status = [this](const std::string& text) { statuses.push_back(text); };
  }

  // A drag of the torso's handle to pixel (x, y), through a point on the way.
  void DragTorsoTo(int32_t x, int32_t y, bool shift = false) {
    // This is the torso's handle in the starting pose. After a drag that moved the torso, a second
    // call would press somewhere else.
    PosePress(View, kAt, 116, 108, shift);
    // The extra move makes the drag arrive in two PoseDrag calls, so a test can tell one undo step
    // for the whole gesture from one step per move.
    PoseDrag(context, kAt, 120, 110);
    PoseDrag(context, kAt, x, y);
    PoseRelease(View);
  }

  // The view shows the listed animation at position 0, at its frame n.
  void ExpectViewOnListed(int32_t n) {
    // A failed ASSERT returns from this helper, not from the test that called it. It still keeps
    // the lines below from indexing past the end of the list or the frames.
    ASSERT_EQ(Doc.animations.size(), 1u);
    EXPECT_EQ(View.anim, Doc.animations[0]);
    ASSERT_LT(size_t(n), View.anim->framelist.size());
    EXPECT_EQ(View.frame, View.anim->framelist[size_t(n)]);
    // Frames carry their own number, which has to match their position again after an insert, a
    // move or a delete.
    for (size_t k = 0; k < View.anim->framelist.size(); ++k) {
      EXPECT_EQ(View.anim->framelist[k]->num, int32_t(k));
    }
  }
};

TEST_F(PoseCommandsTest, ADragIsOneUndoStepAndUndoAndRedoBringThePosesBack) {
  // Positions copies the values out, so an edit made in place to the loaded frame would show up
  // against this copy later.
  const std::vector<float> before = Positions(*walk->framelist[0]);
  // The torso turns about the hip to point right; the head turns with it.
  DragTorsoTo(124, 116);
  ExpectViewOnListed(0);
  EXPECT_EQ(View.joint, 1);
  const TFrame& edited = *View.frame;
  // Pixel (124, 116) is (24 / 32, 16 / 32) = (0.75, 0.5) in cell units. That is a quarter cell
  // right of the hip, the bone's own length, so the torso lands exactly there. The quarter turn
  // takes the head's offset from (0, -0.25) to (0.25, 0), which puts it at (1.0, 0.5).
  EXPECT_NEAR(edited.joints[1].x, 0.75f, 1e-6);
  EXPECT_NEAR(edited.joints[1].y, 0.5f, 1e-6);
  EXPECT_NEAR(edited.joints[2].x, 1.0f, 1e-6);
  EXPECT_NEAR(edited.joints[2].y, 0.5f, 1e-6);
  // Copy-on-write: the loaded animation and its frame are untouched; the other frames shared.
  EXPECT_NE(View.anim, walk);
  EXPECT_EQ(Positions(*walk->framelist[0]), before);
  EXPECT_EQ(View.anim->framelist[1], walk->framelist[1]);
  const std::vector<float> after = Positions(edited);

  EXPECT_EQ(UndoText(editor), "Undo Pose");
  UndoCommand(editor);
  EXPECT_FALSE(CanUndo(editor)) << "the drag made more than one step";
  // The pointers are compared, not the contents: undo has to bring back the loaded object itself,
  // not an equal copy.
  EXPECT_EQ(View.anim, walk);
  EXPECT_EQ(View.frame, walk->framelist[0]);
  RedoCommand(editor);
  ExpectViewOnListed(0);
  EXPECT_EQ(Positions(*View.frame), after);
}

// Pixels turn into cell units as (pixel - 100) / 32. In the plain drag the pointer ends at y 1.0,
// half a cell below the hip, but the bone stays 0.25 long, so the torso stops at 0.75 and the head
// at 1.0. With Shift the torso goes to the pointer's y of 0 and the head shifts by the same -0.25.
// The root case moves by (16, 8) pixels, so all three joints shift by (0.5, 0.25).
TEST_F(PoseCommandsTest, HowAJointFollowsThePointer) {
  struct Case {
    const char* what;
    int32_t pressX, pressY;  // canvas pixels
    bool shift;
    int32_t toX, toY;
    std::vector<float> expected;  // hip, torso, head: x, y
  } cases[] = {
      {"a plain drag keeps the bone's length",
       116,
       108,
       false,
       116,
       132,
       {0.5f, 0.5f, 0.5f, 0.75f, 0.5f, 1.0f}},
      {"Shift stretches the bone; the joints below move with it",
       116,
       108,
       true,
       116,
       100,
       {0.5f, 0.5f, 0.5f, 0.0f, 0.5f, -0.25f}},
      {"the joint keeps the place it was grabbed at: two pixels off the centre",
       118,
       110,
       true,
       118,
       102,
       {0.5f, 0.5f, 0.5f, 0.0f, 0.5f, -0.25f}},
      {"a root moves the whole figure",
       116,
       116,
       false,
       132,
       124,
       {1.0f, 0.75f, 1.0f, 0.5f, 1.0f, 0.25f}},
  };
  for (const Case& c : cases) {
    // The loaded pose is shown again for each case, because the press points fit only handles that
    // are in their starting places.
    ShowAnim(editor, walk);
    PosePress(View, kAt, c.pressX, c.pressY, c.shift);
    PoseDrag(context, kAt, c.toX, c.toY);
    PoseRelease(View);
    std::vector<float> got = Positions(*View.frame);
    // The loop below indexes expected by got's size, so unequal lengths must stop the test here.
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.expected[k], 1e-6) << c.what;
    EXPECT_EQ(UndoText(editor), "Undo Pose") << c.what;
  }
}

TEST_F(PoseCommandsTest, AClickOnlyPicksAndOnlyInEditPose) {
  PosePress(View, kAt, 116, 100, false);  // the head's handle
  PoseRelease(View);
  EXPECT_EQ(View.joint, 2);
  // The next line dereferences the pointer, so a null has to end the test first.
  ASSERT_NE(SelectedJoint(View), nullptr);
  EXPECT_EQ(SelectedJoint(View)->name, "head");
  PosePress(View, kAt, 116, 108, false);
  PoseRelease(View);
  EXPECT_EQ(View.joint, 1);
  EXPECT_FALSE(CanUndo(editor));
  EXPECT_EQ(View.anim, walk);
  // Pixel (10, 10) is far from the three handles, so the press clears the selection, which
  // View.joint shows as -1.
  PosePress(View, kAt, 10, 10, false);
  EXPECT_EQ(View.joint, -1);
  EXPECT_EQ(SelectedJoint(View), nullptr);

  EditPoseCommand(View);  // off
  // Taken after the mode is switched off, so the comparison covers just the press, the drag and
  // the nudge that follow.
  TStateSnapshot before(editor);
  PosePress(View, kAt, 116, 108, false);
  PoseDrag(context, kAt, 124, 116);
  NudgeJointCommand(context, kAt, 1, 0);
  ExpectUnchanged(editor, before);
  EXPECT_EQ(View.joint, -1);
}

TEST_F(PoseCommandsTest, TurningEditPoseOnStopsPlayback) {
  View.editPose = false;
  // A delay above zero means playback is running. The check below accepts zero or less as stopped
  // and leaves the exact value open.
  View.frameDelay = 500;
  EditPoseCommand(View);
  EXPECT_TRUE(View.editPose);
  EXPECT_LE(View.frameDelay, 0);
  EditPoseCommand(View);
  EXPECT_FALSE(View.editPose);
}

TEST_F(PoseCommandsTest, ADragEndsWhenTheFrameShownChangesUnderIt) {
  PosePress(View, kAt, 116, 108, false);
  PoseDrag(context, kAt, 124, 116);
  SetFrame(View, 1);  // playback or a frame step
  // No release came before the frame changed, so this move still belongs to the old press. It must
  // neither pose frame 1 nor go on editing frame 0.
  PoseDrag(context, kAt, 116, 132);
  EXPECT_EQ(View.frame, View.anim->framelist[1]);
  EXPECT_EQ(Positions(*View.frame), Positions(*walk->framelist[1]));
  // The move made before the frame change is the one step in the history; a second step would
  // leave CanUndo true.
  UndoCommand(editor);
  EXPECT_FALSE(CanUndo(editor));
}

TEST_F(PoseCommandsTest, ANudgeMovesTheSelectedJointOnePixelAsOneStep) {
  NudgeJointCommand(context, kAt, 1, 0);  // nothing selected
  EXPECT_FALSE(CanUndo(editor));
  PosePress(View, kAt, 116, 108, false);
  PoseRelease(View);
  NudgeJointCommand(context, kAt, 1, 0);
  NudgeJointCommand(context, kAt, 0, -1);
  ExpectViewOnListed(0);
  // One pixel is 1/32 = 0.03125 of a cell, so the torso goes from (0.5, 0.25) to (0.53125,
  // 0.21875). The head moves along with it and the hip, its parent, stays put.
  EXPECT_FLOAT_EQ(View.frame->joints[1].x, 0.5f + 1.0f / 32);
  EXPECT_FLOAT_EQ(View.frame->joints[1].y, 0.25f - 1.0f / 32);
  EXPECT_FLOAT_EQ(View.frame->joints[2].y, 0.0f - 1.0f / 32);
  EXPECT_FLOAT_EQ(View.frame->joints[0].x, 0.5f);
  UndoCommand(editor);
  // The first undo takes back the upward nudge alone: y returns to 0.25 while x keeps its extra
  // pixel.
  EXPECT_FLOAT_EQ(View.frame->joints[1].x, 0.5f + 1.0f / 32);
  EXPECT_FLOAT_EQ(View.frame->joints[1].y, 0.25f);
  UndoCommand(editor);
  EXPECT_EQ(View.frame, walk->framelist[0]);
}

TEST_F(PoseCommandsTest, AnAnimationThatLeftTheListIsNotEdited) {
  // The list is replaced behind the view's back, so the view goes on showing an animation that the
  // document no longer holds.
  Doc.animations = {MakeAnim("other", 1)};
  // History restarts after the direct change to the list, so a step found later can only come from
  // the commands under test.
  StartHistory(editor);
  PosePress(View, kAt, 116, 108, false);
  PoseDrag(context, kAt, 124, 116);
  InsertFrameCommand(context);
  EXPECT_FALSE(CanUndo(editor));
  EXPECT_EQ(View.anim, walk);
  EXPECT_EQ(Positions(*walk->framelist[0]), Positions(*Pose(0, 0.5f)));
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.back(), "Only a frame of an animation in the list can be edited.");
}

TEST_F(PoseCommandsTest, FrameEditsAreOneStepEachAndUndoRestoresTheFrames) {
  // Reads View.anim at the time of the call, so the same lambda serves after each command, undo
  // and redo.
  const auto hips = [&] {
    std::vector<float> x;
    for (const auto& frame : View.anim->framelist) x.push_back(frame->joints[0].x);
    return x;
  };
  // The cases below form one sequence, each working on the result of the one before, so their
  // order matters. From frame 1 of three, insert shows the copy at 2, the moves go to 1 and back
  // to 2, the first delete leaves the following frame at 2, and deleting that last frame falls
  // back to 1.
  SetFrame(View, 1);
  struct Case {
    const char* what;
    std::function<void()> command;
    const char* undo;
    // The frame moved and the one it changes places with are copies, so the hips stay the same
    // through both moves and the shown position tells them apart.
    std::vector<float> hips;
    int32_t shown;
  } cases[] = {
      {"insert",
       [&] { InsertFrameCommand(context); },
       "Undo Insert Frame",
       {Hip(0), Hip(1), Hip(1), Hip(2)},
       2},
      {"move earlier",
       [&] { MoveFrameCommand(context, -1); },
       "Undo Move Frame Earlier",
       {Hip(0), Hip(1), Hip(1), Hip(2)},
       1},
      {"move later",
       [&] { MoveFrameCommand(context, +1); },
       "Undo Move Frame Later",
       {Hip(0), Hip(1), Hip(1), Hip(2)},
       2},
      {"delete",
       [&] { DeleteFrameCommand(context); },
       "Undo Delete Frame",
       {Hip(0), Hip(1), Hip(2)},
       2},
      {"delete the last frame",
       [&] { DeleteFrameCommand(context); },
       "Undo Delete Frame",
       {Hip(0), Hip(1)},
       1},
  };
  for (const Case& c : cases) {
    c.command();
    EXPECT_EQ(UndoText(editor), c.undo) << c.what;
    EXPECT_EQ(hips(), c.hips) << c.what;
    ExpectViewOnListed(c.shown);
  }
  // Back through all five steps, then forward again.
  for (size_t k = 0; k < std::size(cases); ++k) UndoCommand(editor);
  EXPECT_FALSE(CanUndo(editor));
  EXPECT_EQ(View.anim, walk);
  // Five redos replay the whole sequence, so the result must match the fifth case: two frames with
  // the second one shown.
  for (size_t k = 0; k < std::size(cases); ++k) RedoCommand(editor);
  EXPECT_EQ(hips(), (std::vector<float>{Hip(0), Hip(1)}));
  ExpectViewOnListed(1);
}

TEST_F(PoseCommandsTest, FrameEditsThatCannotBeDoneChangeNothing) {
  MoveFrameCommand(context, -1);  // the first frame
  SetFrame(View, 2);
  MoveFrameCommand(context, +1);  // the last
  EXPECT_FALSE(CanUndo(editor));
  // A move past either end is ignored without a message, unlike the refused delete below.
  EXPECT_TRUE(shown.empty());

  ShowAnim(editor, MakeAnim("one", 1));
  TStateSnapshot before(editor);
  DeleteFrameCommand(context);
  ExpectUnchanged(editor, before);
  EXPECT_EQ(shown,
            (std::vector<TShownBox>{{"The last frame of an animation cannot be deleted.", false}}));
}

TEST_F(PoseCommandsTest, InBetweensAskHowManyAndShowTheFirst) {
  // The first answer cancels and the second asks for four frames, so the question is recorded
  // twice but one step is made.
  numberAnswers = {std::nullopt, 4};
  InsertInbetweensCommand(context);  // cancelled
  EXPECT_FALSE(CanUndo(editor));
  InsertInbetweensCommand(context);
  EXPECT_EQ(numberAsked,
            std::vector<std::string>(
                2, "Insert In-betweens|Frames between this frame and the next:|1|1..60"));
  EXPECT_EQ(UndoText(editor), "Undo Insert In-betweens");
  // Three frames and four in-betweens make seven.
  ASSERT_EQ(View.anim->framelist.size(), 7u);
  ExpectViewOnListed(1);
  // Frame 0's hip at 0.5 and frame 1's at 0.6: four steps of a fifth of the way between.
  for (int32_t k = 1; k <= 4; ++k) {
    EXPECT_NEAR(View.anim->framelist[size_t(k)]->joints[0].x, 0.5f + 0.02f * float(k), 1e-6);
  }
  UndoCommand(editor);
  EXPECT_EQ(View.anim, walk);
}

TEST_F(PoseCommandsTest, SaveWritesTheShownAnimationAndClearsItsMark) {
  EXPECT_EQ(AnimListText(editor.versions, *walk), "walk");
  DragTorsoTo(124, 116);
  EXPECT_EQ(AnimListText(editor.versions, *View.anim), "walk*");
  EXPECT_EQ(UnsavedAnimationNames(editor), std::vector<std::string>{"walk"});
  // The character file names the same animation file: only the animation is unsaved.
  EXPECT_FALSE(IsModified(editor));

  SaveAnimationCommand(context);
  // The file is compared byte for byte with a fresh encoding of what the view shows, so a save of
  // the pose from before the drag would fail here.
  EXPECT_EQ(ReadBytes(walkPath), EncodeAnim(*View.anim));
  EXPECT_EQ(AnimListText(editor.versions, *View.anim), "walk");
  EXPECT_TRUE(UnsavedAnimationNames(editor).empty());
  EXPECT_TRUE(saveAsked.empty());
  // Read back, it is the saved pose, and not taken for unsaved.
  auto reloaded = LoadAnimFile(walkPath, "walk", editor.versions);
  EXPECT_EQ(Positions(*reloaded->framelist[0]), Positions(*View.frame));
  EXPECT_FALSE(AnimUnsaved(editor.versions, *reloaded));
  // The pose before the drag is not what the file holds now, and the loaded record either.
  UndoCommand(editor);
  // The mark depends on whether the file holds this version, not on whether anything was edited
  // last. Undo shows the loaded pose, which the file no longer holds, so the star comes back; redo
  // returns to the saved version and clears it.
  EXPECT_EQ(AnimListText(editor.versions, *View.anim), "walk*");
  EXPECT_TRUE(AnimUnsaved(editor.versions, *walk));
  RedoCommand(editor);
  EXPECT_EQ(AnimListText(editor.versions, *View.anim), "walk");
}

TEST_F(PoseCommandsTest, SaveAsPointsTheListAtTheNewFile) {
  DragTorsoTo(124, 116);
  const std::string runPath = dir.path + "/animations/run";
  // The empty answer cancels the first Save As, which must leave the name and the mark alone.
  saveAnswers = {"", runPath};
  SaveAnimationAsCommand(context);  // cancelled
  EXPECT_EQ(AnimListText(editor.versions, *View.anim), "walk*");
  SaveAnimationAsCommand(context);
  EXPECT_EQ(saveAsked, std::vector<std::string>(2, "Save Animation As...|animations/"));
  EXPECT_EQ(ReadBytes(runPath), EncodeAnim(*View.anim));
  ASSERT_EQ(Doc.animations.size(), 1u);
  EXPECT_EQ(View.anim, Doc.animations[0]);
  EXPECT_EQ(View.anim->name, "run");
  EXPECT_EQ(View.anim->path, runPath);
  EXPECT_EQ(AnimListText(editor.versions, *View.anim), "run");
  // The character now names another file; walk's own file was never written.
  EXPECT_TRUE(IsModified(editor));
  EXPECT_EQ(UndoText(editor), "Undo Animation File");
  UndoCommand(editor);
  // Undo returns to the entry that names walk. The dragged pose went to run's file, so for walk it
  // is still unsaved.
  EXPECT_EQ(AnimListText(editor.versions, *View.anim), "walk*");
}

TEST_F(PoseCommandsTest, ANewAnimationIsUntitledUntilSaved) {
  // Frame 2 has its hip at 0.7, unlike the other frames, so the new animation's pose can be traced
  // to the frame shown when the command ran.
  SetFrame(View, 2);
  NewAnimationCommand(editor);
  ASSERT_EQ(Doc.animations.size(), 2u);
  EXPECT_EQ(UndoText(editor), "Undo New Animation");
  EXPECT_EQ(View.row, 1);
  EXPECT_EQ(View.anim, Doc.animations[1]);
  ASSERT_EQ(View.anim->framelist.size(), 1u);
  EXPECT_EQ(View.frame, View.anim->framelist[0]);
  // The pose is copied from frame 2, but its number starts again at 0 to match its place in the
  // new animation.
  EXPECT_EQ(View.frame->num, 0);
  EXPECT_EQ(Positions(*View.frame), Positions(*walk->framelist[2]));
  EXPECT_EQ(AnimListText(editor.versions, *View.anim), "untitled*");

  // Save on an untitled animation asks where, as Save As.
  const std::string path = dir.path + "/animations/pose";
  saveAnswers = {path};
  SaveAnimationCommand(context);
  EXPECT_EQ(saveAsked.size(), 1u);
  EXPECT_EQ(ReadBytes(path), EncodeAnim(*View.anim));
  EXPECT_EQ(AnimListText(editor.versions, *Doc.animations[1]), "pose");
}

TEST_F(PoseCommandsTest, AFailedSaveShowsWhyAndKeepsTheMark) {
  DragTorsoTo(124, 116);
  // The path offered for the save is an existing folder, so opening it as a file to write fails.
  const std::string folder = dir.MakeDir("taken");
  saveAnswers = {folder};
  SaveAnimationAsCommand(context);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].serious);
  // rfind with position 0 matches at the start alone, which makes this a prefix test. The reason
  // after the colon is left out of the comparison and printed if the test fails.
  EXPECT_EQ(shown[0].text.rfind("Could not save animation '" + folder + "': ", 0), 0u)
      << shown[0].text;
  EXPECT_EQ(AnimListText(editor.versions, *View.anim), "walk*");
  EXPECT_EQ(View.anim->path, walkPath);
}

TEST_F(PoseCommandsTest, ReplacingTheCharacterNamesTheUnsavedAnimations) {
  EXPECT_TRUE(MayReplaceCharacter(context));
  EXPECT_TRUE(confirmed.empty());
  DragTorsoTo(124, 116);
  // Put in the list directly and without edits; the questions below must not name it as unsaved.
  Doc.animations.push_back(MakeAnim("jump", 1));
  NewAnimationCommand(editor);
  // The first no ends the first call at the character question, before the animations come up. The
  // second call gets two yeses, one for the character and one for the animations, which makes
  // three questions in total.
  confirmAnswers = {false, true, true};
  EXPECT_FALSE(MayReplaceCharacter(context));
  EXPECT_TRUE(MayReplaceCharacter(context, "Start a new character"));
  EXPECT_EQ(confirmed,
            (std::vector<std::string>{
                "Character has not been saved. Open another character?",
                "Character has not been saved. Start a new character?",
                "Animations 'walk', 'untitled' have not been saved. Start a new character?"}));
  confirmed.clear();
  StartHistory(editor);           // the character saved; one animation left unsaved
  SaveAnimationCommand(context);  // the untitled one is shown: cancelled
  // Removes the untitled animation from the end of the list. The dragged walk is then the one left
  // unsaved, and the question changes to the singular.
  Doc.animations.pop_back();
  // The queued answers are used up, so the question is answered no.
  EXPECT_FALSE(MayDropUnsavedAnimations(context, "Exit"));
  EXPECT_EQ(confirmed, std::vector<std::string>{"Animation 'walk' has not been saved. Exit?"});
}

TEST_F(PoseCommandsTest, AnotherRecordOfTheSavedFileIsMarkedOnceTheFileChanges) {
  auto again = LoadAnimFile(walkPath, "walk", editor.versions);
  Doc.animations.push_back(again);
  StartHistory(editor);
  DragTorsoTo(124, 116);
  // The drag changed the shown copy, not the file, so the second record still matches what is on
  // disk.
  EXPECT_FALSE(AnimUnsaved(editor.versions, *again));
  SaveAnimationCommand(context);
  EXPECT_TRUE(AnimUnsaved(editor.versions, *again));
  // The name now stands for the second record: the dragged one matches the file since the save,
  // while this one holds the old pose.
  EXPECT_EQ(UnsavedAnimationNames(editor), std::vector<std::string>{"walk"});
}
}  // namespace

namespace {
TEST_F(PoseCommandsTest, ACharacterIsNotSavedWhileItsNewAnimationHasNoFile) {
  NewAnimationCommand(editor);
  std::vector<std::string> asked;
  // Replaces the save dialog used for character files, which is separate from saveFileIn. It
  // records the title and cancels.
  dialogs.saveFile = [&asked](const std::string& title, const std::string&, const std::string&) {
    asked.push_back(title);
    return std::string();
  };
  SaveCharacterCommand(context);
  SaveCharacterAsCommand(context);
  // Both commands must stop at the missing animation file before they ask for a path.
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(shown, std::vector<TShownBox>(2, {"Animation 'untitled' has no file yet. Save it with "
                                              "Save Animation As... first.",
                                              true}));
  // Once it has a file, the character saves and names it.
  saveAnswers = {dir.path + "/animations/wave"};
  SaveAnimationCommand(context);
  const std::string characterPath = dir.path + "/hero.character";
  dialogs.saveFile = [&characterPath](const std::string&, const std::string&, const std::string&) {
    return characterPath;
  };
  SaveCharacterCommand(context);
  EXPECT_EQ(Doc.path, characterPath);
  const std::vector<uint8_t> bytes = ReadBytes(characterPath);
  const std::string text(bytes.begin(), bytes.end());
  const size_t walkAt = text.find("\"animations/walk\"");
  const size_t waveAt = text.find("\"animations/wave\"");
  // npos is the largest size_t, so walkAt < waveAt alone would also hold if wave were missing;
  // hence the separate checks. The order in the file must follow the order of the list.
  EXPECT_TRUE(walkAt != std::string::npos && waveAt != std::string::npos && walkAt < waveAt)
      << text;
}
}  // namespace
