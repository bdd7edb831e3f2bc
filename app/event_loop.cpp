#include "app/event_loop.h"

#include "app/control_sync.h"
#include "app/dispatch.h"
#include "app/exit.h"
#include "app/main_window.h"
#include "model/controls.h"
#include "model/state.h"
#include "platform/gui.h"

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

void PostRawEvent(const TRawEvent& raw) {
  TEvent event{raw.id, raw.source, raw.data, nullptr};
  event.path = raw.path;
  event.x = raw.x;
  event.y = raw.y;
  event.shift = raw.shift;
  event.newValue = IsNewValue(raw);
  if (raw.id == EventGadgetSelect && raw.source && raw.source == Gadgets.animList &&
      raw.data >= 0 && size_t(raw.data) < Doc.animations.size()) {
    event.extra = Doc.animations[size_t(raw.data)];
  }
  PostEvent(EventQueue, std::move(event));
}

void InstallEventSink() {
  SetEventSink(PostRawEvent);
}

void HandleEvent(const TEvent& event) {
  TakeUserChange(event);
  Dispatch(event);
  ShowControls();
  if (CanvasRedrawRequested) {
    CanvasRedrawRequested = false;
    if (Gadgets.canvas) RequestRedraw(Gadgets.canvas);
  }
}

int RunEventLoop() {
  while (!ExitRequested) {
    std::optional<TEvent> event = TakeEvent(EventQueue);
    if (!event) {
      WaitForEvents();
      continue;
    }
    HandleEvent(*event);
  }
  return ExitStatus;
}
