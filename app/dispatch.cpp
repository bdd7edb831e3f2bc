#include "app/dispatch.h"

#include "app/event_queue.h"
#include "app/exit.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "commands/anim_save.h"
#include "commands/animations.h"
#include "commands/appearance.h"
#include "commands/character.h"
#include "commands/crowd.h"
#include "commands/drawing_watch.h"
#include "commands/drawings.h"
#include "commands/drop.h"
#include "commands/export.h"
#include "commands/export_options_command.h"
#include "commands/frames.h"
#include "commands/history.h"
#include "commands/imagesets.h"
#include "commands/look.h"
#include "commands/pose.h"
#include "raster/draw.h"
#include "render/canvas.h"
#include "render/pose_canvas.h"
#include "ui/file_watch.h"
#include "ui/gui.h"

std::vector<TDispatchRow> DispatchTable = StandardDispatchTable();

namespace {
using TCommand = std::function<void(TEditor&, const TEvent&)>;

// A command on the whole editor that needs nothing of the event.
TCommand Run(void (*command)(TEditor&)) {
  return [command](TEditor& editor, const TEvent&) { command(editor); };
}
// A command on the view alone.
TCommand OnView(void (*command)(TView&)) {
  return [command](TEditor& editor, const TEvent&) { command(editor.view); };
}
// A command on the document and the view that no history step records (the zoom).
TCommand OnDocAndView(void (*command)(TDocument&, TView&)) {
  return [command](TEditor& editor, const TEvent&) { command(editor.doc, editor.view); };
}

void PaintAndPresent(TEditor& editor, const TEvent&) {
  const TDocument& doc = editor.doc;
  const TView& view = editor.view;
  FitCanvasSurface();
  // The paint draws on the canvas's own surface.
  if (CanvasSurface) {
    TSurface& surface = *CanvasSurface;
    PaintCanvas(surface, doc, view.frame.get());
    if (view.editPose && view.frame) {
      DrawFrameOverlay(surface, doc, view.anim.get(), *view.frame, view.joint, view.onionSkin);
    }
  }
  PresentCanvas(Gadgets.canvas);
}

// Where the pose lies on the canvas now.
TPosePlacement CanvasPlacement(const TDocument& doc) {
  if (!CanvasSurface) return {};
  return PosePlacement(doc, SurfaceWidth(*CanvasSurface), SurfaceHeight(*CanvasSurface));
}

TCommand Nudge(int32_t dx, int32_t dy) {
  return [dx, dy](TEditor& editor, const TEvent&) {
    NudgeJointCommand(editor, CanvasPlacement(editor.doc), dx, dy);
  };
}
}  // namespace

std::vector<TDispatchRow> StandardDispatchTable() {
  const TWindowGadgets& g = Gadgets;
  auto action = [](const char* name, TGadget* const* source, TCommand command) {
    return TDispatchRow{name, EventGadgetAction, source, {}, std::move(command), true};
  };
  // The user's change of a control reaches its command as the event's data: the row, the
  // entry, the cell or the speed (app/control_sync.h puts the control's own state there).
  auto exitProcedure = [](TEditor& editor, const TEvent&) { ExitProcedure(editor); };
  return {
      {"exit procedure", EventWindowClose, nullptr, {}, exitProcedure, false},
      {"exit procedure", EventAppTerminate, nullptr, {}, exitProcedure, false},
      {"select animation",
       EventGadgetSelect,
       &g.animList,
       {},
       [](TEditor& editor, const TEvent& event) {
         SelectAnim(editor.view, event.data, event.extra);
       },
       false},
      {"nothing", EventGadgetSelect, nullptr, {}, {}, false},
      action("select part", &g.partCombo,
             [](TEditor& editor, const TEvent& event) {
               SelectPart(editor.doc, editor.view, event.data);
             }),
      action("set cell", &g.cellStepper,
             [](TEditor& editor, const TEvent& event) { SetCell(editor, event.data); }),
      action("set tint", &g.colorButton, Run(SetTint)),
      action("zoom in", &g.zoomInButton, OnDocAndView(ZoomIn)),
      action("zoom out", &g.zoomOutButton, OnDocAndView(ZoomOut)),
      action("previous frame", &g.prevFrameButton, OnView(PrevFrame)),
      action("next frame", &g.nextFrameButton, OnView(NextFrame)),
      action("play", &g.playButton, OnView(Play)),
      action("stop", &g.stopButton, OnView(Stop)),
      action("set speed", &g.speedSlider,
             [](TEditor& editor, const TEvent& event) { SetSpeed(editor.view, event.data); }),
      action("add animation", &g.addAnimButton, Run(AddAnim)),
      action("export", &g.exportButton, Run(ExportCommand)),
      action("change image set", &g.imageSetButton, Run(ChangeImageSetCommand)),
      action("delete animation", &g.deleteAnimButton, Run(DeleteAnim)),
      {"drop",
       EventWindowDrop,
       &g.mainWindow,
       {},
       [](TEditor& editor, const TEvent& event) { DropCommand(editor, event.data, event.path); },
       true},
      // The menus: the same commands as the buttons where both have one.
      action("new character", &g.newItem, Run(NewCharacterCommand)),
      action("open character", &g.openItem, Run(OpenCharacterCommand)),
      action("save character", &g.saveItem, Run(SaveCharacterCommand)),
      action("save character as", &g.saveAsItem, Run(SaveCharacterAsCommand)),
      action("export", &g.exportItem, Run(ExportCommand)),
      action("export options", &g.exportOptionsItem, Run(ExportOptionsCommand)),
      {"exit procedure", EventGadgetAction, &g.quitItem, {}, exitProcedure, false},
      action("undo", &g.undoItem, Run(UndoCommand)),
      action("redo", &g.redoItem, Run(RedoCommand)),
      action("zoom in", &g.zoomInItem, OnDocAndView(ZoomIn)),
      action("zoom out", &g.zoomOutItem, OnDocAndView(ZoomOut)),
      action("play or stop", &g.playStopItem, OnView(PlayOrStop)),
      action("previous frame", &g.prevFrameItem, OnView(PrevFrame)),
      action("next frame", &g.nextFrameItem, OnView(NextFrame)),
      action("edit pose", &g.editPoseItem, OnView(EditPoseCommand)),
      action("onion skin", &g.onionSkinItem, OnView(OnionSkinCommand)),
      action("nudge joint left", &g.nudgeLeftItem, Nudge(-1, 0)),
      action("nudge joint right", &g.nudgeRightItem, Nudge(+1, 0)),
      action("nudge joint up", &g.nudgeUpItem, Nudge(0, -1)),
      action("nudge joint down", &g.nudgeDownItem, Nudge(0, +1)),
      action("insert frame", &g.insertFrameItem, Run(InsertFrameCommand)),
      action("delete frame", &g.deleteFrameItem, Run(DeleteFrameCommand)),
      action("move frame earlier", &g.moveFrameEarlierItem,
             [](TEditor& editor, const TEvent&) { MoveFrameCommand(editor, -1); }),
      action("move frame later", &g.moveFrameLaterItem,
             [](TEditor& editor, const TEvent&) { MoveFrameCommand(editor, +1); }),
      action("insert in-betweens", &g.inbetweensItem, Run(InsertInbetweensCommand)),
      action("new animation", &g.newAnimItem, Run(NewAnimationCommand)),
      action("save animation", &g.saveAnimItem, Run(SaveAnimationCommand)),
      action("save animation as", &g.saveAnimAsItem, Run(SaveAnimationAsCommand)),
      action("previous part", &g.prevPartItem,
             [](TEditor& editor, const TEvent&) { StepPart(editor.doc, editor.view, -1); }),
      action("next part", &g.nextPartItem,
             [](TEditor& editor, const TEvent&) { StepPart(editor.doc, editor.view, +1); }),
      action("previous cell", &g.prevCellItem,
             [](TEditor& editor, const TEvent&) { StepCell(editor, -1); }),
      action("next cell", &g.nextCellItem,
             [](TEditor& editor, const TEvent&) { StepCell(editor, +1); }),
      action("random look", &g.randomLookItem, Run(RandomLookCommand)),
      action("reset look", &g.resetLookItem, Run(ResetLookCommand)),
      action("crowd preview", &g.crowdPreviewItem, Run(CrowdPreviewCommand)),
      action("palettes and outfits", &g.lookRulesItem, Run(LookRulesCommand)),
      action("change image set", &g.imageSetItem, Run(ChangeImageSetCommand)),
      action("write drawing template", &g.drawingTemplateItem,
             [](TEditor& editor, const TEvent&) { WriteDrawingTemplateCommand(editor.doc); }),
      action("new image set from drawing", &g.drawingImportItem,
             Run(NewImageSetFromDrawingCommand)),
      action("update from drawing", &g.drawingUpdateItem, Run(UpdateFromDrawingCommand)),
      action("follow the drawing", &g.drawingWatchItem, Run(ToggleDrawingWatchCommand)),
      action("edit drawing", &g.drawingEditItem,
             [](TEditor& editor, const TEvent&) { EditDrawingCommand(editor); }),
      {"drawing saved",
       EventFileSaved,
       nullptr,
       {},
       [](TEditor& editor, const TEvent& event) { DrawingSavedCommand(editor, event.path); },
       true},
      action("keyboard shortcuts", &g.shortcutsItem,
             [](TEditor&, const TEvent&) { ShowKeyboardShortcuts(); }),
      // An AnimList double-click or any other source: no command, but still the redraw.
      action("nothing", nullptr, {}),
      // The playback step asks for its own redraw when it advanced the frame.
      {"playback step", EventTimerTick, nullptr, {}, OnView(PlaybackTick), false},
      // The pose editor's mouse; the commands ask for their own redraws.
      {"pick or drag a joint",
       EventCanvasPress,
       &g.canvas,
       {},
       [](TEditor& editor, const TEvent& event) {
         PosePress(editor.view, CanvasPlacement(editor.doc), event.x, event.y, event.shift);
       },
       false},
      {"drag a joint",
       EventCanvasMove,
       &g.canvas,
       {},
       [](TEditor& editor, const TEvent& event) {
         PoseDrag(editor, CanvasPlacement(editor.doc), event.x, event.y);
       },
       false},
      {"end a drag", EventCanvasRelease, &g.canvas, {}, OnView(PoseRelease), false},
      {"paint", EventGadgetPaint, &g.canvas, {}, PaintAndPresent, false},
      {"nothing", EventGadgetPaint, nullptr, {}, {}, false},
  };
}

void Dispatch(TEditor& editor, const TEvent& event) {
  for (const TDispatchRow& row : DispatchTable) {
    if (row.id != event.id) continue;
    // A row for a control matches only once the control exists.
    if (row.source && (!*row.source || *row.source != event.source)) continue;
    if (row.condition && !row.condition(editor)) continue;
    if (row.command) row.command(editor, event);
    if (row.redraw) RequestCanvasRedraw(editor.view);
    return;
  }
}
