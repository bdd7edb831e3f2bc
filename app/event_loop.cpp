#include "app/event_loop.h"

#include "app/control_sync.h"
#include "app/dispatch.h"
#include "app/drawing_follow.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/status_text.h"
#include "ui/gui.h"

namespace {
// Whether the event reports a control's new value (the latest one is all that counts) rather
// than a press, each of which counts.
bool IsNewValue(const TRawEvent& raw) {
  if (!raw.source || (raw.id != EventGadgetAction && raw.id != EventGadgetSelect)) return false;
  switch (DescribeGadget(raw.source).kind) {
    case TGadgetKind::Trackbar:
    case TGadgetKind::Stepper:
    case TGadgetKind::Combo:
    case TGadgetKind::List:
      return true;
    default:
      return false;
  }
}
}  // namespace

void PostRawEvent(TProgram& program, const TRawEvent& raw) {
  TEvent event{raw.id, raw.source, raw.data, nullptr};
  event.path = raw.path;
  event.x = raw.x;
  event.y = raw.y;
  event.shift = raw.shift;
  event.newValue = IsNewValue(raw);
  const auto& list = program.context.editor.doc.animations;
  if (raw.id == EventGadgetSelect && raw.source && raw.source == Gadgets.animList &&
      raw.data >= 0 && size_t(raw.data) < list.size()) {
    event.extra = list[size_t(raw.data)];
  }
  PostEvent(program.events, std::move(event));
}

void InstallEventSink(TProgram& program) {
  SetEventSink([&program](const TRawEvent& raw) { PostRawEvent(program, raw); });
}

void HandleEvent(TContext& context, const TEvent& event) {
  TEditor& editor = context.editor;
  Dispatch(context, WithControlState(event));
  const bool redraw = editor.view.redraw;
  editor.view.redraw = false;
  // A tick moves only the frame shown: the controls, the menus and the title stay as they
  // are, and only the status bar (the frame, or the look once a message's time is up) is
  // brought up to date. A paint changes nothing that any of them shows.
  if (event.id == EventTimerTick) {
    if (Gadgets.mainWindow) ShowLookStatus(editor);
  } else if (event.id != EventGadgetPaint) {
    ShowControls(context);
    FollowDrawing(context);
  }
  if (redraw && Gadgets.canvas) RequestRedraw(Gadgets.canvas);
}

int RunEventLoop(TProgram& program) {
  TContext& context = program.context;
  while (!context.exit.requested) {
    std::optional<TEvent> event = TakeEvent(program.events);
    if (!event) {
      WaitForEvents();
      continue;
    }
    HandleEvent(context, *event);
  }
  return context.exit.status;
}
