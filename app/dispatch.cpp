#include "app/dispatch.h"

#include "app/event_queue.h"
#include "app/exit.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "commands/animations.h"
#include "commands/appearance.h"
#include "commands/character.h"
#include "commands/drop.h"
#include "commands/export.h"
#include "commands/export_options_command.h"
#include "commands/history.h"
#include "commands/imagesets.h"
#include "commands/look.h"
#include "model/controls.h"
#include "model/state.h"
#include "platform/draw.h"
#include "platform/gui.h"
#include "render/canvas.h"

std::vector<TDispatchRow> DispatchTable = StandardDispatchTable();

namespace {
using TCommand = std::function<void(const TEvent&)>;

// A command that needs nothing of the event.
TCommand Run(void (*command)()) {
  return [command](const TEvent&) { command(); };
}

void PaintAndPresent(const TEvent&) {
  SetTarget(CanvasSurface.get());
  PaintCanvas(Doc, View.frame.get());
  PresentCanvas(Gadgets.canvas);
}
}  // namespace

std::vector<TDispatchRow> StandardDispatchTable() {
  const TWindowGadgets& g = Gadgets;
  auto action = [](const char* name, TGadget* const* source, TCommand command) {
    return TDispatchRow{name, EventGadgetAction, source, {}, std::move(command), true};
  };
  return {
      {"exit procedure", EventWindowClose, nullptr, {}, Run(ExitProcedure), false},
      {"exit procedure", EventAppTerminate, nullptr, {}, Run(ExitProcedure), false},
      {"select animation", EventGadgetSelect, &g.animList, [] { return AnimList.selected >= 0; },
       [](const TEvent& event) { SelectAnim(event.extra); }, false},
      {"nothing", EventGadgetSelect, nullptr, {}, {}, false},
      action("select part", &g.partCombo, Run(SelectPart)),
      action("set cell", &g.cellStepper, Run(SetCell)),
      action("set tint", &g.colorButton, Run(SetTint)),
      action("zoom in", &g.zoomInButton, Run(ZoomIn)),
      action("zoom out", &g.zoomOutButton, Run(ZoomOut)),
      action("previous frame", &g.prevFrameButton, Run(PrevFrame)),
      action("next frame", &g.nextFrameButton, Run(NextFrame)),
      action("play", &g.playButton, Run(Play)),
      action("stop", &g.stopButton, Run(Stop)),
      action("set speed", &g.speedSlider, Run(SetSpeed)),
      action("add animation", &g.addAnimButton, Run(AddAnim)),
      action("export", &g.exportButton, Run(ExportCommand)),
      action("change image set", &g.imageSetButton, Run(ChangeImageSetCommand)),
      action("delete animation", &g.deleteAnimButton, Run(DeleteAnim)),
      {"drop",
       EventWindowDrop,
       &g.mainWindow,
       {},
       [](const TEvent& event) { DropCommand(event.data, event.path); },
       true},
      // The menus: the same commands as the buttons where both have one.
      action("new character", &g.newItem, Run(NewCharacterCommand)),
      action("open character", &g.openItem, Run(OpenCharacterCommand)),
      action("save character", &g.saveItem, Run(SaveCharacterCommand)),
      action("save character as", &g.saveAsItem, Run(SaveCharacterAsCommand)),
      action("export", &g.exportItem, Run(ExportCommand)),
      action("export options", &g.exportOptionsItem, Run(ExportOptionsCommand)),
      {"exit procedure", EventGadgetAction, &g.quitItem, {}, Run(ExitProcedure), false},
      action("undo", &g.undoItem, Run(UndoCommand)),
      action("redo", &g.redoItem, Run(RedoCommand)),
      action("zoom in", &g.zoomInItem, Run(ZoomIn)),
      action("zoom out", &g.zoomOutItem, Run(ZoomOut)),
      action("play or stop", &g.playStopItem, Run(PlayOrStop)),
      action("previous frame", &g.prevFrameItem, Run(PrevFrame)),
      action("next frame", &g.nextFrameItem, Run(NextFrame)),
      action("previous part", &g.prevPartItem, [](const TEvent&) { StepPart(-1); }),
      action("next part", &g.nextPartItem, [](const TEvent&) { StepPart(+1); }),
      action("previous cell", &g.prevCellItem, [](const TEvent&) { StepCell(-1); }),
      action("next cell", &g.nextCellItem, [](const TEvent&) { StepCell(+1); }),
      action("random look", &g.randomLookItem, Run(RandomLookCommand)),
      action("reset look", &g.resetLookItem, Run(ResetLookCommand)),
      action("keyboard shortcuts", &g.shortcutsItem, Run(ShowKeyboardShortcuts)),
      // An AnimList double-click or any other source: no command, but still the redraw.
      action("nothing", nullptr, {}),
      // The playback step asks for its own redraw when it advanced the frame.
      {"playback step", EventTimerTick, nullptr, {}, Run(PlaybackTick), false},
      {"paint", EventGadgetPaint, &g.canvas, {}, PaintAndPresent, false},
      {"nothing", EventGadgetPaint, nullptr, {}, {}, false},
  };
}

void Dispatch(const TEvent& event) {
  for (const TDispatchRow& row : DispatchTable) {
    if (row.id != event.id) continue;
    // A row for a control matches only once the control exists.
    if (row.source && (!*row.source || *row.source != event.source)) continue;
    if (row.condition && !row.condition()) continue;
    if (row.command) row.command(event);
    if (row.redraw) RequestCanvasRedraw();
    return;
  }
}
