#include "app/dispatch.h"

#include <functional>
#include <vector>

#include "app/actions.h"
#include "app/event_queue.h"
#include "app/exit.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "commands/animations.h"
#include "commands/appearance.h"
#include "commands/drawing_watch.h"
#include "commands/drop.h"
#include "commands/pose.h"
#include "os/clock.h"
#include "raster/draw.h"
#include "render/canvas.h"
#include "render/pose_canvas.h"
#include "ui/file_watch.h"
#include "ui/gui.h"

namespace {
using TRun = std::function<void(TContext&, const TEvent&)>;

// An event that is no action's: the first row whose id and source match is the one that runs.
struct TEventRow {
  int32_t id = 0;                              // event id (ui/gui.h)
  TGadget* TWindowGadgets::*source = nullptr;  // none matches any source
  TRun run;                                    // empty: nothing runs
  bool redraw = false;                         // a canvas redraw request once it ran
};

void PaintAndPresent(TContext& context, const TEvent&) {
  const TEditor& editor = context.editor;
  const TView& view = editor.view;
  FitCanvasSurface();
  // The paint draws on the canvas's own surface.
  if (CanvasSurface) {
    TSurface& surface = *CanvasSurface;
    PaintCanvas(surface, editor.doc, view.frame.get());
    if (view.editPose && view.frame) {
      DrawFrameOverlay(surface, editor.doc, view.anim.get(), *view.frame, view.joint,
                       view.onionSkin);
    }
  }
  PresentCanvas(Gadgets.canvas);
}

void Exit(TContext& context, const TEvent&) {
  ExitProcedure(context);
}

// The user's change of a control reaches its command as the event's data: the row, the
// entry, the cell or the speed (app/control_sync.h puts the control's own state there).
const std::vector<TEventRow>& EventRows() {
  using G = TWindowGadgets;
  static const std::vector<TEventRow> rows = {
      {EventWindowClose, nullptr, Exit},
      {EventAppTerminate, nullptr, Exit},
      {EventGadgetSelect, &G::animList,
       [](TContext& context, const TEvent& event) {
         SelectAnim(context.editor.view, event.data, event.extra);
       }},
      {EventGadgetSelect, nullptr, {}},
      {EventGadgetAction, &G::partCombo,
       [](TContext& context, const TEvent& event) {
         SelectPart(context.editor.doc, context.editor.view, event.data);
       },
       true},
      {EventGadgetAction, &G::cellStepper,
       [](TContext& context, const TEvent& event) { SetCell(context.editor, event.data); }, true},
      {EventGadgetAction, &G::speedSlider,
       [](TContext& context, const TEvent& event) { SetSpeed(context.editor.view, event.data); },
       true},
      {EventWindowDrop, &G::mainWindow,
       [](TContext& context, const TEvent& event) { DropCommand(context, event.data, event.path); },
       true},
      {EventFileSaved, nullptr,
       [](TContext& context, const TEvent& event) { DrawingSavedCommand(context, event.path); },
       true},
      // An AnimList double-click or any other source: no command, but still the redraw.
      {EventGadgetAction, nullptr, {}, true},
      // The playback step asks for its own redraw when it advanced the frame.
      {EventTimerTick, nullptr,
       [](TContext& context, const TEvent&) {
         PlaybackTick(context.editor.view, ClockMilliseconds());
       }},
      // The pose editor's mouse; the commands ask for their own redraws.
      {EventCanvasPress, &G::canvas,
       [](TContext& context, const TEvent& event) {
         TEditor& editor = context.editor;
         PosePress(editor.view, CanvasPlacement(editor.doc), event.x, event.y, event.shift);
       }},
      {EventCanvasMove, &G::canvas,
       [](TContext& context, const TEvent& event) {
         PoseDrag(context, CanvasPlacement(context.editor.doc), event.x, event.y);
       }},
      {EventCanvasRelease, &G::canvas,
       [](TContext& context, const TEvent&) { PoseRelease(context.editor.view); }},
      {EventGadgetPaint, &G::canvas, PaintAndPresent},
      {EventGadgetPaint, nullptr, {}},
  };
  return rows;
}

// The action whose menu item or button raised event, or none.
const TAction* ActionOf(const TEvent& event) {
  if (event.id != EventGadgetAction || !event.source) return nullptr;
  for (const TAction& action : Actions()) {
    if (MenuItem(action.id) == event.source) return &action;
    if (action.button && Gadgets.*action.button == event.source) return &action;
  }
  return nullptr;
}
}  // namespace

void Dispatch(TContext& context, const TEvent& event) {
  if (const TAction* action = ActionOf(event)) {
    if (!ActionEnabled(*action, context)) return;
    action->run(context, event);
    if (action->redraw) RequestCanvasRedraw(context.editor.view);
    return;
  }
  for (const TEventRow& row : EventRows()) {
    if (row.id != event.id) continue;
    // A row for a control matches only once the control exists.
    if (row.source && (!(Gadgets.*row.source) || Gadgets.*row.source != event.source)) continue;
    if (row.run) row.run(context, event);
    if (row.redraw) RequestCanvasRedraw(context.editor.view);
    return;
  }
}
