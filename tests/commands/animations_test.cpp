/*
 * Runs the animation commands on an editor that shows a three-frame animation, then checks the
 * view, the document and the undo state. Stepping, playing and ticking act on View alone, while
 * adding and deleting take a context whose requesters are answered from scripted queues. Message
 * boxes collect in shown, and a snapshot taken before a refused command is compared with the state
 * after it. The cases of a table share one editor, so the loops set the state they depend on again
 * before acting.
 */
#include "commands/animations.h"

#include <cstdint>
#include <functional>

#include "commands/history.h"
#include "model/anim_file.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/scratch.h"

namespace {
struct AnimationsTest : CommandTest {
  std::shared_ptr<TAnim> startAnim = MakeAnim("default", 3);
  void SetUp() override {
    CommandTest::SetUp();
    ShowAnim(editor, startAnim);
  }
  int FrameShown() { return View.frame->num; }
  // Compares pointers, so a frame with the same number in another animation does not count.
  bool FrameOf(const std::shared_ptr<TAnim>& anim) {
    for (const auto& frame : anim->framelist)
      if (frame == View.frame) return true;
    return false;
  }
};

// The animation is made as "x" whatever the file is called, so a test that finds "walk" in the
// list knows the name came from the path.
void WriteAnimFile(const TScratchDir& dir, const std::string& relative, int frames) {
  dir.Write(relative, EncodeAnim(*MakeAnim("x", frames)));
}
}  // namespace

TEST_F(AnimationsTest, FrameStepsWrapAtBothEndsAndRepaint) {
  struct TCase {
    int frames;
    int start;
    int step;
    int expected;
  };
  // Three frames wrap from 0 back to 2 and from 2 on to 0. A single frame wraps onto itself, and a
  // repaint is still expected.
  const TCase cases[] = {{3, 0, -1, 2}, {3, 2, +1, 0}, {3, 1, +1, 2},
                         {3, 1, -1, 0}, {1, 0, +1, 0}, {1, 0, -1, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, " << c.start << " step " << c.step);
    ShowAnim(editor, MakeAnim("a", c.frames), c.start);
    View.lastFrameTime = 1234;
    View.redraw = false;
    c.step < 0 ? PrevFrame(View) : NextFrame(View);
    EXPECT_EQ(FrameShown(), c.expected);
    EXPECT_TRUE(View.redraw);
    EXPECT_EQ(View.lastFrameTime, 1234);
  }
}

TEST_F(AnimationsTest, PlayStopAndSliderSetTheDelay) {
  using TAction = std::function<void()>;
  auto slider = [&](int value) -> TAction { return [this, value] { SetSpeed(View, value); }; };
  struct TCase {
    const char* name;
    std::vector<TAction> actions;
    int32_t delay;
  };
  // The leading :: is needed, as the local constant of the same name hides the command.
  const TAction Play = [this] { ::Play(View); };
  const TAction Stop = [this] { ::Stop(View); };
  // The slider sets the delay to 1000 minus its value, so 300 gives 700 and 999 gives 1. Play sets
  // 500 whatever the slider said, and -1 means stopped.
  const TCase cases[] = {
      {"play", {Play}, 500},
      {"stop", {Stop}, -1},
      {"slider at 0", {slider(0)}, 1000},
      {"slider at 999", {slider(999)}, 1},
      {"stop then slider restarts", {Stop, slider(300)}, 700},
      {"play after the slider ignores it", {slider(300), Play}, 500},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // 200 is not among the expected delays, so a command that wrote nothing would fail its case.
    View.frameDelay = 200;
    for (const TAction& action : c.actions) action();
    EXPECT_EQ(View.frameDelay, c.delay);
  }
}

TEST_F(AnimationsTest, TickAdvancesOnceTheDelayHasPassedAcrossClockWrap) {
  struct TCase {
    const char* name;
    int32_t delay;
    int32_t last;
    uint32_t clock;
    bool advances;
  };
  const uint32_t int32Top = uint32_t(INT32_MAX);
  // The wait is the clock minus the last advance, modulo 2^32: from -100 to 100 is 200 ms. The
  // difference must then be read as signed, or a clock of 4000 after an advance at 5000 would look
  // like a wait of over four billion ms.
  const TCase cases[] = {
      {"start-up: first tick advances", 200, 0, 200, true},
      {"one ms early", 200, 0, 199, false},
      {"stopped", -1, 0, 100000, false},
      {"delay 0 is stopped", 0, 0, 100000, false},
      {"clock passes the signed top", 200, INT32_MAX - 50, int32Top + 150, true},
      {"just short of the signed top", 200, INT32_MAX - 50, int32Top + 149, false},
      {"clock wraps past 2^32", 200, -100, 100, true},
      {"clock wraps, one ms early", 200, -100, 99, false},
      {"clock behind the last advance", 200, 5000, 4000, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShowAnim(editor, startAnim, 0);
    View.frameDelay = c.delay;
    View.lastFrameTime = c.last;
    View.redraw = false;
    PlaybackTick(View, c.clock);
    EXPECT_EQ(FrameShown(), c.advances ? 1 : 0);
    EXPECT_EQ(View.redraw, c.advances);
    // The clock is kept as a signed number, so int32Top + 150 is stored as -2147483499. A tick
    // that does not advance must leave the old time, or frequent ticks would keep putting the next
    // frame off.
    EXPECT_EQ(View.lastFrameTime, c.advances ? int32_t(c.clock) : c.last);
  }
}

TEST_F(AnimationsTest, TickAdvancesOneFrameAtMostAndNeverCatchesUp) {
  View.frameDelay = 100;
  View.lastFrameTime = 0;
  PlaybackTick(View, 1000);  // ten delays have passed
  EXPECT_EQ(FrameShown(), 1);
  // The time of the tick is stored, not the last time plus the delay. With 100 stored instead, the
  // second tick at 1000 would advance again.
  EXPECT_EQ(View.lastFrameTime, 1000);
  PlaybackTick(View, 1000);
  PlaybackTick(View, 1099);
  EXPECT_EQ(FrameShown(), 1);
  PlaybackTick(View, 1100);
  EXPECT_EQ(FrameShown(), 2);
}

TEST_F(AnimationsTest, SelectingARowShowsItAtTheCarriedOverFrame) {
  struct TCase {
    int newFrames;
    int expected;  // old frame 4 of 5, wrapped into the new animation
  };
  // The old frame number is taken modulo the new length: 4 in 3 frames gives 1, in 10 it stays 4,
  // in 1 it gives 0.
  for (TCase c : {TCase{3, 1}, TCase{10, 4}, TCase{1, 0}}) {
    SCOPED_TRACE(c.newFrames);
    auto old = MakeAnim("old", 5);
    auto picked = MakeAnim("picked", c.newFrames);
    ShowAnim(editor, old, 4);
    Doc.animations.push_back(picked);
    View.redraw = false;
    SelectAnim(View, 1, picked);
    EXPECT_EQ(View.anim, picked);
    // With ten frames the number is 4 before and after, so the number alone would not show that
    // the frame was swapped.
    EXPECT_TRUE(FrameOf(picked));
    EXPECT_EQ(FrameShown(), c.expected);
    EXPECT_TRUE(View.redraw);
  }
}

TEST_F(AnimationsTest, ClearedSelectionChangesNothing) {
  View.row = -1;
  TStateSnapshot before(editor);
  SelectAnim(View, -1, nullptr);
  ExpectUnchanged(editor, before);
  EXPECT_FALSE(View.redraw);
}

TEST_F(AnimationsTest, AddLoadsTheChosenFileByFullPath) {
  TScratchDir dir;
  // A different file of the same name inside animations/ must not be read instead.
  WriteAnimFile(dir, "animations/walk", 2);
  WriteAnimFile(dir, "elsewhere/walk", 7);
  TWorkingDir cwd(dir.path);
  pathAnswers = {dir.path + "/elsewhere/walk"};
  AddAnim(context);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (TAskedRequester{"Load animation...", "animations/"}));
  ASSERT_EQ(Doc.animations.size(), 2u);
  EXPECT_EQ(Doc.animations[0], startAnim);
  const std::shared_ptr<TAnim>& added = Doc.animations[1];
  EXPECT_EQ(added->name, "walk");
  EXPECT_EQ(added->path, dir.path + "/elsewhere/walk");  // what a character file saves
  EXPECT_EQ(added->framelist.size(), 7u);
  EXPECT_EQ(View.row, -1);
  EXPECT_TRUE(IsModified(editor));
  EXPECT_EQ(UndoText(editor), "Undo Add Animation");
  EXPECT_EQ(View.anim, startAnim);
  EXPECT_EQ(View.frame, startAnim->framelist[0]);
  EXPECT_TRUE(shown.empty());
}

TEST_F(AnimationsTest, SameFileAddedTwiceGivesTwoIndependentAnimations) {
  TScratchDir dir;
  std::string path = dir.Write("animations/run", EncodeAnim(*MakeAnim("x", 4)));
  pathAnswers = {path, path};
  AddAnim(context);
  AddAnim(context);
  ASSERT_EQ(Doc.animations.size(), 3u);
  EXPECT_EQ(Doc.animations[1]->name, "run");
  EXPECT_EQ(Doc.animations[2]->name, "run");
  // Pointers are compared: loading the same path again must not hand out the first object.
  EXPECT_NE(Doc.animations[1], Doc.animations[2]);
  EXPECT_NE(Doc.animations[1]->framelist[0], Doc.animations[2]->framelist[0]);
  // Two steps: undoing one leaves the other.
  UndoCommand(editor);
  ASSERT_EQ(Doc.animations.size(), 2u);
  EXPECT_EQ(UndoText(editor), "Undo Add Animation");
}

TEST_F(AnimationsTest, FailedOrCancelledAddChangesNothing) {
  TScratchDir dir;
  std::vector<uint8_t> truncated = EncodeAnim(*MakeAnim("x", 3));
  truncated.resize(truncated.size() - 3);
  std::string truncatedPath = dir.Write("short", truncated);
  struct TCase {
    std::string answer;
    std::vector<TShownBox> boxes;
  };
  // An empty answer is a cancelled requester and a path ending in a slash names no file, so
  // neither brings up a box. The box for a missing file gives its bare name, the one for a broken
  // file the full path.
  const TCase cases[] = {
      {"", {}},
      {dir.path + "/", {}},
      {dir.path + "/missing", {{"Could not find animation file 'missing'!", true}}},
      {truncatedPath, {{"Error reading from stream\n" + truncatedPath, true}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.answer);
    shown.clear();
    TStateSnapshot before(editor);
    pathAnswers = {c.answer};
    AddAnim(context);
    EXPECT_EQ(shown, c.boxes);
    ExpectUnchanged(editor, before);
  }
}

TEST_F(AnimationsTest, DeleteRemovesTheSelectedRowButNeverTheLast) {
  const std::string required = "At least one animation is required!";
  struct TCase {
    const char* name;
    int rows;
    int selected;
    std::vector<std::string> left;
    std::vector<TShownBox> boxes;
  };
  const TCase cases[] = {
      {"second of two", 2, 1, {"default"}, {}},
      {"first of three", 3, 0, {"a1", "a2"}, {}},
      {"only row", 1, 0, {"default"}, {{required, false}}},
      {"no selection", 2, -1, {"default", "a1"}, {{required, false}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShowAnim(editor, startAnim);
    for (int i = 1; i < c.rows; ++i) Doc.animations.push_back(MakeAnim("a" + std::to_string(i), 2));
    // Copies the pointers, not the animations, so the comparison after the undo asks for the very
    // same objects in their old order.
    const std::vector<std::shared_ptr<TAnim>> rows = Doc.animations;
    StartHistory(editor);  // the rows as opened
    View.row = c.selected;
    shown.clear();
    DeleteAnim(context);
    std::vector<std::string> left;
    for (const auto& anim : Doc.animations) left.push_back(anim->name);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(shown, c.boxes);
    EXPECT_EQ(View.row, c.boxes.empty() ? -1 : c.selected);
    EXPECT_EQ(View.anim, startAnim);
    // A deletion is one step that marks the character; a refusal is neither.
    const bool deleted = c.boxes.empty();
    EXPECT_EQ(IsModified(editor), deleted);
    EXPECT_EQ(UndoText(editor), deleted ? "Undo Delete Animation" : "Undo");
    UndoCommand(editor);
    EXPECT_EQ(Doc.animations, rows);
    EXPECT_FALSE(IsModified(editor));
  }
}

TEST_F(AnimationsTest, DeletedCurrentAnimationKeepsPlaying) {
  auto other = MakeAnim("other", 2);
  Doc.animations.push_back(other);
  View.row = 0;
  DeleteAnim(context);
  ASSERT_EQ(Doc.animations.size(), 1u);
  EXPECT_EQ(Doc.animations[0], other);
  StartHistory(editor);  // only the view holds the deleted animation now
  std::weak_ptr<TAnim> removed = startAnim;
  // The fixture's own reference has to go as well, or the weak pointer would stay alive whether or
  // not the view holds the animation.
  startAnim.reset();
  ASSERT_FALSE(removed.expired());
  EXPECT_EQ(View.anim, removed.lock());
  View.frameDelay = 200;
  View.lastFrameTime = 0;
  for (uint32_t clock : {200u, 400u, 600u}) PlaybackTick(View, clock);
  EXPECT_EQ(View.anim, removed.lock());
  EXPECT_EQ(View.frame, removed.lock()->framelist[0]);  // three steps round 3 frames
}
