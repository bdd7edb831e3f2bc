#include <string>

#include "model/controls.h"
#include "tests/app/app_fixture.h"

namespace {
// Stand-ins for the controls: dispatch only compares handles.
int handles[64];
TGadget* Fake(int k) {
  return reinterpret_cast<TGadget*>(&handles[k]);
}

struct DispatchTest : AppTest {
  std::vector<std::string> ran;  // names of the rows whose command ran
  TEvent seen;
  void SetUp() override {
    AppTest::SetUp();
    TWindowGadgets& g = Gadgets;
    TGadget** all[] = {
        &g.mainWindow,      &g.canvas,          &g.zoomInButton,      &g.zoomOutButton,
        &g.partCombo,       &g.cellStepper,     &g.colorButton,       &g.colorSwatch,
        &g.imageSetButton,  &g.animList,        &g.addAnimButton,     &g.deleteAnimButton,
        &g.prevFrameButton, &g.nextFrameButton, &g.playButton,        &g.stopButton,
        &g.speedSlider,     &g.exportButton,    &g.openItem,          &g.saveItem,
        &g.saveAsItem,      &g.exportItem,      &g.exportOptionsItem, &g.quitItem,
        &g.undoItem,        &g.redoItem,        &g.zoomInItem,        &g.zoomOutItem,
        &g.playStopItem,    &g.prevFrameItem,   &g.nextFrameItem,     &g.prevPartItem,
        &g.nextPartItem,    &g.prevCellItem,    &g.nextCellItem,      &g.randomLookItem,
        &g.resetLookItem,   &g.shortcutsItem};
    for (size_t k = 0; k < std::size(all); ++k) *all[k] = Fake(int(k));
    DispatchTable = StandardDispatchTable();
    for (TDispatchRow& row : DispatchTable) {
      if (!row.command) continue;
      row.command = [this, name = std::string(row.name)](const TEvent& event) {
        ran.push_back(name);
        seen = event;
      };
    }
  }
  // What one event runs: the command's name ("" for none) and whether a redraw followed.
  std::pair<std::string, bool> Run(const TEvent& event) {
    ran.clear();
    CanvasRedrawRequested = false;
    Dispatch(event);
    EXPECT_LE(ran.size(), 1u);
    return {ran.empty() ? "" : ran[0], CanvasRedrawRequested};
  }
};
}  // namespace

TEST_F(DispatchTest, EveryRowReachesItsCommandAndEveryActionEndsWithARedraw) {
  const TWindowGadgets& g = Gadgets;
  struct Case {
    TEvent event;
    std::string command;
    bool redraw;
  } cases[] = {
      {{EventWindowClose, g.mainWindow}, "exit procedure", false},
      {{EventAppTerminate, nullptr}, "exit procedure", false},
      {{EventGadgetAction, g.partCombo, 1}, "select part", true},
      {{EventGadgetAction, g.cellStepper, 2}, "set cell", true},
      {{EventGadgetAction, g.colorButton}, "set tint", true},
      {{EventGadgetAction, g.zoomInButton}, "zoom in", true},
      {{EventGadgetAction, g.zoomOutButton}, "zoom out", true},
      {{EventGadgetAction, g.prevFrameButton}, "previous frame", true},
      {{EventGadgetAction, g.nextFrameButton}, "next frame", true},
      {{EventGadgetAction, g.playButton}, "play", true},
      {{EventGadgetAction, g.stopButton}, "stop", true},
      {{EventGadgetAction, g.speedSlider, 5}, "set speed", true},
      {{EventGadgetAction, g.addAnimButton}, "add animation", true},
      {{EventGadgetAction, g.exportButton}, "export", true},
      {{EventGadgetAction, g.imageSetButton}, "change image set", true},
      {{EventGadgetAction, g.deleteAnimButton}, "delete animation", true},
      {{EventGadgetAction, g.openItem}, "open character", true},
      {{EventGadgetAction, g.saveItem}, "save character", true},
      {{EventGadgetAction, g.saveAsItem}, "save character as", true},
      {{EventGadgetAction, g.exportItem}, "export", true},
      {{EventGadgetAction, g.exportOptionsItem}, "export options", true},
      {{EventGadgetAction, g.quitItem}, "exit procedure", false},
      {{EventGadgetAction, g.undoItem}, "undo", true},
      {{EventGadgetAction, g.redoItem}, "redo", true},
      {{EventGadgetAction, g.zoomInItem}, "zoom in", true},
      {{EventGadgetAction, g.zoomOutItem}, "zoom out", true},
      {{EventGadgetAction, g.playStopItem}, "play or stop", true},
      {{EventGadgetAction, g.prevFrameItem}, "previous frame", true},
      {{EventGadgetAction, g.nextFrameItem}, "next frame", true},
      {{EventGadgetAction, g.prevPartItem}, "previous part", true},
      {{EventGadgetAction, g.nextPartItem}, "next part", true},
      {{EventGadgetAction, g.prevCellItem}, "previous cell", true},
      {{EventGadgetAction, g.nextCellItem}, "next cell", true},
      {{EventGadgetAction, g.randomLookItem}, "random look", true},
      {{EventGadgetAction, g.resetLookItem}, "reset look", true},
      {{EventGadgetAction, g.shortcutsItem}, "keyboard shortcuts", true},
      {{EventGadgetAction, g.animList, 0}, "", true},
      {{EventGadgetAction, Fake(63)}, "", true},
      {{EventGadgetAction, nullptr}, "", true},
      {{EventTimerTick, Fake(63), 3}, "playback step", false},
      {{EventGadgetPaint, g.canvas}, "paint", false},
      {{EventGadgetPaint, g.animList}, "", false},
      {{EventGadgetPaint, g.mainWindow}, "", false},
      {{EventGadgetSelect, g.partCombo, 0}, "", false},
      {{4242, g.canvas}, "", false},
  };
  for (const Case& c : cases) {
    auto [command, redraw] = Run(c.event);
    EXPECT_EQ(command, c.command) << "event " << c.event.id << " expected " << c.command;
    EXPECT_EQ(redraw, c.redraw) << "event " << c.event.id << " expected " << c.command;
  }
}

TEST_F(DispatchTest, SelectingAnAnimationHandsOnTheItemsAnimationOnlyWhileARowIsSelected) {
  auto run = std::make_shared<TAnim>();
  AnimList.selected = 1;
  EXPECT_EQ(Run({EventGadgetSelect, Gadgets.animList, 1, run}),
            std::make_pair(std::string("select animation"), false));
  EXPECT_EQ(seen.extra, run);
  // The list's own selection decides, not the event's data.
  AnimList.selected = -1;
  EXPECT_EQ(Run({EventGadgetSelect, Gadgets.animList, 1, run}),
            std::make_pair(std::string(), false));
}

TEST_F(DispatchTest, EachActionSourceHasExactlyOneRow) {
  std::vector<TGadget* const*> sources;
  for (const TDispatchRow& row : DispatchTable) {
    if (row.id != EventGadgetAction || !row.source) continue;
    for (TGadget* const* other : sources) EXPECT_NE(*other, *row.source) << row.name;
    sources.push_back(row.source);
  }
  EXPECT_EQ(sources.size(), 35u);
}

TEST_F(DispatchTest, RowsForControlsMatchNothingBeforeTheWindowExists) {
  Gadgets = {};
  EXPECT_EQ(Run({EventGadgetAction, nullptr}), std::make_pair(std::string(), true));
  EXPECT_EQ(Run({EventGadgetPaint, nullptr}), std::make_pair(std::string(), false));
}
