#include "app/event_loop.h"

#include "app/control_sync.h"
#include "app/dispatch.h"
#include "app/drawing_follow.h"
#include "app/exit.h"
#include "app/main_window.h"
#include "app/status_text.h"
#include "commands/editor.h"
#include "ui/gui.h"

TEventQueue EventQueue;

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

void PostRawEvent(const TEditor& editor, const TRawEvent& raw) {
  TEvent event{raw.id, raw.source, raw.data, nullptr};
  event.path = raw.path;
  event.x = raw.x;
  event.y = raw.y;
  event.shift = raw.shift;
  event.newValue = IsNewValue(raw);
  const auto& list = editor.doc.animations;
  if (raw.id == EventGadgetSelect && raw.source && raw.source == Gadgets.animList &&
      raw.data >= 0 && size_t(raw.data) < list.size()) {
    event.extra = list[size_t(raw.data)];
  }
  PostEvent(EventQueue, std::move(event));
}

void InstallEventSink(const TEditor& editor) {
  SetEventSink([&editor](const TRawEvent& raw) { PostRawEvent(editor, raw); });
}

void HandleEvent(TEditor& editor, const TEvent& event) {
  Dispatch(editor, WithControlState(event));
  const bool redraw = editor.view.redraw;
  editor.view.redraw = false;
  // A tick moves only the frame shown: the controls, the menus and the title stay as they
  // are, and only the status bar (the frame, or the look once a message's time is up) is
  // brought up to date. A paint changes nothing that any of them shows.
  if (event.id == EventTimerTick) {
    if (Gadgets.mainWindow) ShowLookStatus(editor);
  } else if (event.id != EventGadgetPaint) {
    ShowControls(editor);
    FollowDrawing(editor);
  }
  if (redraw && Gadgets.canvas) RequestRedraw(Gadgets.canvas);
}

int RunEventLoop(TEditor& editor) {
  while (!ExitRequested) {
    std::optional<TEvent> event = TakeEvent(EventQueue);
    if (!event) {
      WaitForEvents();
      continue;
    }
    HandleEvent(editor, *event);
  }
  return ExitStatus;
}
