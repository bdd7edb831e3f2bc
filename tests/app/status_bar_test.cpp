// The status bar: the look after every kind of change, and messages that give way to it.
#include <functional>

#include "app/status_text.h"
#include "tests/app/look_window.h"

namespace {
using StatusBarTest = LookWindowTest;

// The look as the status bar shows it, in UTF-8.
std::string Look(const std::string& part, const std::string& tint, const std::string& anim,
                 int zoom) {
  // Look("arm: cell 1 of 2", "255, 255, 255", "run: frame 1 of 3", 1) gives "arm: cell 1 of 2  |
  // tint 255, 255, 255  |  run: frame 1 of 3  |  zoom 1×".
  return part + "  |  tint " + tint + "  |  " + anim + "  |  zoom " + std::to_string(zoom) +
         "\u00D7";
}
}  // namespace

// The steps build on each other: each starts from the part, cell, tint, frame and zoom the one
// before it left, so moving or removing one changes what every later step must expect.
TEST_F(StatusBarTest, ShowsTheLookAfterEveryKindOfChange) {
  const TWindowGadgets& g = Gadgets;
  Doc.animations.push_back(LoadAnimFile(root.path + "/animations/walk", "walk"));
  ShowControls(context);
  struct Step {
    const char* what;
    std::function<void()> act;  // what the user does; the loop then handles what it raised
    std::string expected;
  } steps[] = {
      {"start", [&] {}, Look("arm: cell 1 of 2", "255, 255, 255", "run: frame 1 of 3", 1)},
      {"part pick",
       [&] {
         // Selecting from code raises no event, so the action a user's pick would raise is posted
         // by hand.
         SelectItem(g.partCombo, 1);
         PostRawEvent(program, {EventGadgetAction, g.partCombo, 1});
       },
       Look("head: cell 1 of 4", "255, 255, 255", "run: frame 1 of 3", 1)},
      {"cell step",
       [&] {
         // Values count from 0 and the text counts from 1: value 3 shows as "cell 4 of 4".
         SetValue(g.cellStepper, 3);
         PostRawEvent(program, {EventGadgetAction, g.cellStepper, 3});
       },
       Look("head: cell 4 of 4", "255, 255, 255", "run: frame 1 of 3", 1)},
      {"tint",
       [&] {
         // The answer has to be in place before HandleWaiting handles the button, which asks for
         // the colour.
         colorAnswers.push_back(TRgb{255, 90, 90});
         PostRawEvent(program, {EventGadgetAction, g.colorButton, 0});
       },
       Look("head: cell 4 of 4", "255, 90, 90", "run: frame 1 of 3", 1)},
      {"frame step back from the first",
       [&] {
         // Stepping back from frame 1 wraps round to the last, 3 of 3.
         PostRawEvent(program, {EventGadgetAction, g.prevFrameButton, 0});
       },
       Look("head: cell 4 of 4", "255, 90, 90", "run: frame 3 of 3", 1)},
      {"animation select: the frame number carries over",
       [&] {
         SelectItem(g.animList, 1);
         PostRawEvent(program, {EventGadgetSelect, g.animList, 1});
       },
       Look("head: cell 4 of 4", "255, 90, 90", "walk: frame 3 of 5", 1)},
      {"frame step",
       [&] {
         PostRawEvent(program, {EventGadgetAction, g.nextFrameButton, 0});
       },
       Look("head: cell 4 of 4", "255, 90, 90", "walk: frame 4 of 5", 1)},
      {"zoom",
       [&] {
         PostRawEvent(program, {EventGadgetAction, g.zoomInButton, 0});
       },
       Look("head: cell 4 of 4", "255, 90, 90", "walk: frame 4 of 5", 2)},
      {"back to a part picked before",
       [&] {
         // Cell and tint are kept per part: arm still has cell 1 and white, while head's cell 4
         // and 255, 90, 90 stay with head.
         SelectItem(g.partCombo, 0);
         PostRawEvent(program, {EventGadgetAction, g.partCombo, 0});
       },
       Look("arm: cell 1 of 2", "255, 255, 255", "walk: frame 4 of 5", 2)},
  };
  for (const Step& step : steps) {
    step.act();
    HandleWaiting();
    EXPECT_EQ(StatusBarText(), step.expected) << step.what;
  }
}

TEST_F(StatusBarTest, PlaybackTicksKeepTheFrameCurrent) {
  // 10000 ms since the last frame is far more than the delay of 200, yet one tick moves on by a
  // single frame, from 1 to 2.
  SetTestClock(10000);
  View.frameDelay = 200;
  View.lastFrameTime = 0;
  PostRawEvent(program, {EventTimerTick, nullptr, 1});
  HandleWaiting();
  EXPECT_EQ(StatusBarText(), Look("arm: cell 1 of 2", "255, 255, 255", "run: frame 2 of 3", 1));
}

TEST_F(StatusBarTest, LeavesOutWhatThereIsNone) {
  // Without a part, its cell and its tint both drop out of the text, together with their
  // separators.
  View.part.clear();
  View.anim = MakeAnim("empty", 0);
  View.frame = nullptr;
  EXPECT_EQ(LookStatusText(editor), "empty: no frames  |  zoom 1\u00D7");
  View.anim = nullptr;
  EXPECT_EQ(LookStatusText(editor), "zoom 1\u00D7");
}

TEST_F(StatusBarTest, AMessageShowsForItsTimeThenTheLookComesBackAsItIsThen) {
  const std::string start = StatusBarText();
  View.frameDelay = -1;  // no frame advances under the ticks
  SetTestClock(50000);
  ShowStatusMessage("Added animation walk");
  EXPECT_EQ(StatusBarText(), "Added animation walk");

  // Changes while the message is up wait behind it.
  SetTestClock(50000 + StatusMessageMs - 1);
  PostRawEvent(program, {EventGadgetAction, Gadgets.zoomInButton, 0});
  HandleWaiting();
  EXPECT_EQ(StatusBarText(), "Added animation walk");

  // A newer message takes the older one's place and its own time.
  ShowStatusMessage("Switched to image set good");
  // The first message would end now. The second was shown 1 ms earlier, so it runs until 50000 + 2
  // * StatusMessageMs - 1.
  SetTestClock(50000 + StatusMessageMs);
  PostRawEvent(program, {EventTimerTick, nullptr, 1});
  HandleWaiting();
  EXPECT_EQ(StatusBarText(), "Switched to image set good");

  // At the exact end of its time the message is already gone. The look that returns has the zoom
  // of 2 set while the first message was up.
  SetTestClock(50000 + 2 * StatusMessageMs - 1);
  PostRawEvent(program, {EventTimerTick, nullptr, 2});
  HandleWaiting();
  EXPECT_EQ(StatusBarText(), Look("arm: cell 1 of 2", "255, 255, 255", "run: frame 1 of 3", 2));
  EXPECT_NE(StatusBarText(), start);
}
