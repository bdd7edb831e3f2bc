// A long session, compressed: ten minutes of playback at the fastest speed on a settable
// clock, painted at the display's rate, while the user drags the speed slider, adds, selects
// and deletes animations and switches image sets. Everything goes through the real queue,
// dispatch table and window, started as the program starts, on the shipped sample content.
#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "app/startup.h"
#include "commands/history.h"
#include "model/controls.h"
#include "os/clock.h"
#include "os/memory.h"
#include "tests/app/app_fixture.h"
#include "tests/support/scratch.h"

namespace {
constexpr int kRepetitions = 10;           // one simulated minute each
constexpr int kTicksPerRepetition = 3600;  // the timer's 60 ticks a second
constexpr int kTicksBetweenDrags = 18;     // 200 drags a minute...
constexpr int kMovesPerDrag = 5;           // ...of 5 slider moves: 1000 actions a minute
constexpr int kFastest = 999;              // the slider's right end: 1 ms per frame
// Heap growth allowed after the first repetition: allocator and toolkit noise (a few KiB),
// well below what keeping the tinted cells of each switched-away set added (about 70 KiB a
// minute) or what keeping a set or an animation would.
constexpr uint64_t kNoiseBytes = uint64_t(256) << 10;

struct SoakTest : AppTest {
  std::unique_ptr<TWorkingDir> cwd;
  TGadget* timer = nullptr;
  uint32_t startTime = 100000;  // ms on the test clock
  int ticks = 0;
  std::deque<std::string> pathAnswers;
  std::vector<std::string> notices;
  int paints = 0;
  int strayFrames = 0;    // paints of a frame that is not in the current animation
  int crowdedQueues = 0;  // times more than one tick, or one value of a control, waited

  void SetUp() override {
    AppTest::SetUp();
    cwd = std::make_unique<TWorkingDir>(CHARMAKER_DATA_DIR);
    SetTestClock(startTime);
    auto answer = [this](const std::string&, const std::string&) {
      std::string path = pathAnswers.empty() ? "" : pathAnswers.front();
      if (!pathAnswers.empty()) pathAnswers.pop_front();
      return path;
    };
    dialogs.openFile = answer;
    dialogs.chooseFolder = answer;
    dialogs.notify = [this](const std::string& text, bool) { notices.push_back(text); };
    ASSERT_TRUE(StartUp(program));
    for (TGadget* gadget : AllGadgets()) {
      if (DescribeGadget(gadget).kind == TGadgetKind::Timer) timer = gadget;
    }
    ASSERT_NE(timer, nullptr);
  }

  void TearDown() override {
    cwd.reset();
    SetTestClock(std::nullopt);
    AppTest::TearDown();
  }

  bool ShowsCurrentAnimation() {
    if (!View.anim || !View.frame) return false;
    const auto& frames = View.anim->framelist;
    return std::find(frames.begin(), frames.end(), View.frame) != frames.end();
  }

  void CheckQueue() {
    int waitingTicks = 0;
    std::map<TGadget*, int> actions;
    for (const TEvent& event : program.events.waiting) {
      if (event.id == EventTimerTick) ++waitingTicks;
      if (event.id == EventGadgetAction && event.newValue) ++actions[event.source];
    }
    bool crowded = waitingTicks > 1;
    for (const auto& [source, count] : actions) crowded = crowded || count > 1;
    if (crowded) ++crowdedQueues;
  }

  void Post(int32_t id, TGadget* source, int32_t data = 0) {
    PostRawEvent(program, {id, source, data});
    CheckQueue();
  }

  // What the loop does, without waiting: the toolkit's own events, then every waiting event.
  void Pump() {
    ProcessPendingEvents();
    CheckQueue();
    while (std::optional<TEvent> event = TakeEvent(program.events)) {
      if (event->id == EventGadgetPaint && event->source == Gadgets.canvas) {
        ++paints;
        if (!ShowsCurrentAnimation()) ++strayFrames;
      }
      HandleEvent(context, *event);
      ProcessPendingEvents();
      CheckQueue();
    }
  }

  // One sixtieth of a second of the timer. The canvas's repaint comes from the window system,
  // as the redraw requests of the playback step and the actions ask for it.
  void Tick() {
    ++ticks;
    SetTestClock(startTime + uint32_t(uint64_t(ticks) * 1000 / 60));
    Post(EventTimerTick, timer, ticks);
    Pump();
  }

  // The user drags the slider faster than the program handles it, ending at the fastest.
  void DragSlider() {
    for (int k = 1; k <= kMovesPerDrag; ++k) {
      int value = k == kMovesPerDrag ? kFastest : (ticks * 7 + k * 211) % 1000;
      SetValue(Gadgets.speedSlider, value);
      Post(EventGadgetAction, Gadgets.speedSlider, value);
    }
  }

  void Click(TGadget* button) { Post(EventGadgetAction, button); }

  void SelectRow(int row) {
    SelectItem(Gadgets.animList, row);
    Post(EventGadgetSelect, Gadgets.animList, row);
  }

  // One simulated minute; it leaves the program as it found it (the default set and the
  // default animation alone in the list), so repetitions can be compared.
  void PlayOneMinute() {
    for (int t = 0; t < kTicksPerRepetition; ++t) {
      if (t % kTicksBetweenDrags == 0) DragSlider();
      switch (t) {
        case 300:
          pathAnswers.push_back("animations/run");
          Click(Gadgets.addAnimButton);
          break;
        case 301:
          SelectRow(1);
          break;
        case 900:
          pathAnswers.push_back("animations/jump");
          Click(Gadgets.addAnimButton);
          break;
        case 901:
          SelectRow(2);
          break;
        case 1500:  // the current animation is deleted and goes on playing
          SelectRow(2);
          Click(Gadgets.deleteAnimButton);
          break;
        case 2100:
          pathAnswers.push_back("imagesets/robot");
          Click(Gadgets.imageSetButton);
          break;
        case 2700:
          SelectRow(1);
          Click(Gadgets.deleteAnimButton);
          break;
        case 3000:
          SelectRow(0);
          break;
        case 3300:
          pathAnswers.push_back("imagesets/default");
          Click(Gadgets.imageSetButton);
          break;
      }
      Tick();
    }
    // The undo history keeps the sets switched away from, by design and within its own
    // bounds (its tests cover them); what must not creep is everything else.
    StartHistory(editor);
  }
};

TEST_F(SoakTest, TenMinutesOfUseKeepMemoryFlatTheQueueShortAndTheRightFrameDrawn) {
  Click(Gadgets.playButton);
  DragSlider();
  Pump();
  ASSERT_EQ(View.frameDelay, 1);
  std::vector<uint64_t> heap;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    PlayOneMinute();
    heap.push_back(HeapBytesInUse());
    ASSERT_EQ(View.frameDelay, 1) << "the merged slider action carries the last value";
    ASSERT_EQ(Doc.animations.size(), 1u);
    ASSERT_EQ(View.anim, Doc.animations[0]);
  }

  EXPECT_EQ(ticks, kRepetitions * kTicksPerRepetition);
  EXPECT_GE(paints, ticks);
  EXPECT_EQ(strayFrames, 0);
  EXPECT_EQ(crowdedQueues, 0);
  EXPECT_TRUE(notices.empty()) << notices.front();
  EXPECT_TRUE(pathAnswers.empty());
  // The first minute fills the caches; after it the heap must not creep.
  for (int repetition = 1; repetition < kRepetitions; ++repetition) {
    EXPECT_LE(heap[size_t(repetition)], heap[0] + kNoiseBytes)
        << "minute " << repetition + 1 << ": " << heap[size_t(repetition)] << " bytes in use after "
        << heap[0] << " after the first";
  }
}
}  // namespace
