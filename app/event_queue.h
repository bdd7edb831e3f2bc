// The program's own event queue: first in, first out, at most 256 waiting. A new tick, or a
// new value of a control that carries one (slider, stepper, combo, list), whose id and source
// match a waiting event updates that event instead of queueing behind it, so a slow command
// never leaves a backlog; only the latest value matters. Presses of buttons and menu items
// never merge: each press is an action of its own (two quick Ctrl+Z undo two steps). A canvas
// mouse move updates the last waiting event when that is a move of the same canvas (never one
// before a press or a release, which keeps the drag's order).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

struct TAnim;
struct TGadget;

struct TEvent {
  int32_t id;                    // toolkit event id (ui/gui.h)
  TGadget* source;               // the control or timer that raised it
  int32_t data;                  // picked index, new value, selected index, tick count or
                                 // the number of items dropped
  std::shared_ptr<TAnim> extra;  // AnimList selection: the selected item's animation
  std::string path;              // WindowDrop: the dropped file or folder (ui/gui.h)
  int32_t x = 0, y = 0;          // canvas mouse events: the canvas pixel (ui/gui.h)
  bool shift = false;            // canvas mouse events: Shift was held
  bool newValue = false;         // a value-carrying control's change: merges while waiting

  TEvent(int32_t id_ = 0, TGadget* source_ = nullptr, int32_t data_ = 0,
         std::shared_ptr<TAnim> extra_ = nullptr)
      : id(id_), source(source_), data(data_), extra(std::move(extra_)) {}
};

struct TEventQueue {
  static constexpr size_t capacity = 256;
  std::deque<TEvent> waiting;  // oldest first
};

// Queues event, merges it into a waiting one, or drops it when the queue is full. Returns
// false only when it was dropped.
bool PostEvent(TEventQueue& queue, TEvent event);
// The oldest waiting event, or nothing.
std::optional<TEvent> TakeEvent(TEventQueue& queue);
