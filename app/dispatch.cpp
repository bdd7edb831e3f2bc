#include "app/dispatch.h"

#include "app/event_queue.h"
#include "app/exit.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "commands/anim_save.h"
#include "commands/animations.h"
#include "commands/appearance.h"
#include "commands/character.h"
#include "commands/drawings.h"
#include "commands/drop.h"
#include "commands/export.h"
#include "commands/export_options_command.h"
#include "commands/frames.h"
#include "commands/history.h"
#include "commands/imagesets.h"
#include "commands/look.h"
#include "commands/pose.h"
#include "model/controls.h"
#include "model/state.h"
#include "platform/draw.h"
#include "platform/gui.h"
#include "render/canvas.h"
#include "render/pose_canvas.h"

std::vector<TDispatchRow> DispatchTable = StandardDispatchTable();

namespace {
using TCommand = std::function<void(const TEvent&)>;

// A command that needs nothing of the event.
TCommand Run(void (*command)()) {
  return [command](const TEvent&) { command(); };
}

void PaintAndPresent(const TEvent&) {
  FitCanvasSurface();
  // The paint draws on the canvas's own surface.
  if (CanvasSurface) {
    TSurface& surface = *CanvasSurface;
    PaintCanvas(surface, Doc, View.frame.get());
    if (View.editPose && View.frame) {
      DrawFrameOverlay(surface, Doc, View.anim.get(), *View.frame, View.joint, View.onionSkin);
    }
  }
  PresentCanvas(Gadgets.canvas);
}

// Where the pose lies on the canvas now.
TPosePlacement CanvasPlacement() {
  if (!CanvasSurface) return {};
  return PosePlacement(Doc, SurfaceWidth(*CanvasSurface), SurfaceHeight(*CanvasSurface));
}

TCommand Nudge(int32_t dx, int32_t dy) {
  return [dx, dy](const TEvent&) { NudgeJointCommand(CanvasPlacement(), dx, dy); };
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
      action("edit pose", &g.editPoseItem, Run(EditPoseCommand)),
      action("onion skin", &g.onionSkinItem, Run(OnionSkinCommand)),
      action("nudge joint left", &g.nudgeLeftItem, Nudge(-1, 0)),
      action("nudge joint right", &g.nudgeRightItem, Nudge(+1, 0)),
      action("nudge joint up", &g.nudgeUpItem, Nudge(0, -1)),
      action("nudge joint down", &g.nudgeDownItem, Nudge(0, +1)),
      action("insert frame", &g.insertFrameItem, Run(InsertFrameCommand)),
      action("delete frame", &g.deleteFrameItem, Run(DeleteFrameCommand)),
      action("move frame earlier", &g.moveFrameEarlierItem,
             [](const TEvent&) { MoveFrameCommand(-1); }),
      action("move frame later", &g.moveFrameLaterItem,
             [](const TEvent&) { MoveFrameCommand(+1); }),
      action("insert in-betweens", &g.inbetweensItem, Run(InsertInbetweensCommand)),
      action("new animation", &g.newAnimItem, Run(NewAnimationCommand)),
      action("save animation", &g.saveAnimItem, Run(SaveAnimationCommand)),
      action("save animation as", &g.saveAnimAsItem, Run(SaveAnimationAsCommand)),
      action("previous part", &g.prevPartItem, [](const TEvent&) { StepPart(-1); }),
      action("next part", &g.nextPartItem, [](const TEvent&) { StepPart(+1); }),
      action("previous cell", &g.prevCellItem, [](const TEvent&) { StepCell(-1); }),
      action("next cell", &g.nextCellItem, [](const TEvent&) { StepCell(+1); }),
      action("random look", &g.randomLookItem, Run(RandomLookCommand)),
      action("reset look", &g.resetLookItem, Run(ResetLookCommand)),
      action("change image set", &g.imageSetItem, Run(ChangeImageSetCommand)),
      action("write drawing template", &g.drawingTemplateItem, Run(WriteDrawingTemplateCommand)),
      action("new image set from drawing", &g.drawingImportItem,
             Run(NewImageSetFromDrawingCommand)),
      action("update from drawing", &g.drawingUpdateItem, Run(UpdateFromDrawingCommand)),
      action("keyboard shortcuts", &g.shortcutsItem, Run(ShowKeyboardShortcuts)),
      // An AnimList double-click or any other source: no command, but still the redraw.
      action("nothing", nullptr, {}),
      // The playback step asks for its own redraw when it advanced the frame.
      {"playback step", EventTimerTick, nullptr, {}, Run(PlaybackTick), false},
      // The pose editor's mouse; the commands ask for their own redraws.
      {"pick or drag a joint",
       EventCanvasPress,
       &g.canvas,
       {},
       [](const TEvent& event) { PosePress(CanvasPlacement(), event.x, event.y, event.shift); },
       false},
      {"drag a joint",
       EventCanvasMove,
       &g.canvas,
       {},
       [](const TEvent& event) { PoseDrag(CanvasPlacement(), event.x, event.y); },
       false},
      {"end a drag", EventCanvasRelease, &g.canvas, {}, Run(PoseRelease), false},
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
