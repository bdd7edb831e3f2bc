/*
 * Keeps the backlog short on the way in: PostEvent folds an event into a waiting one where it can
 * and appends it only otherwise, while TakeEvent just pops the front.
 */
#include "app/event_queue.h"

#include "ui/gui.h"

namespace {
bool Merges(const TEvent& event) {
  return event.id == EventTimerTick || event.newValue;
}
}  // namespace

bool PostEvent(TEventQueue& queue, TEvent event) {
  if (event.id == EventCanvasMove && !queue.waiting.empty()) {
    TEvent& last = queue.waiting.back();
    if (last.id == event.id && last.source == event.source) {
      last = std::move(event);
      return true;
    }
  }
  if (Merges(event)) {
    for (TEvent& waiting : queue.waiting) {
      if (waiting.id == event.id && waiting.source == event.source && Merges(waiting)) {
        // Only data and extra are taken over, and the waiting event keeps its place. This comes
        // before the capacity test, so a merge succeeds even when the queue is full.
        waiting.data = event.data;
        waiting.extra = std::move(event.extra);
        return true;
      }
    }
  }
  if (queue.waiting.size() >= TEventQueue::capacity) return false;
  queue.waiting.push_back(std::move(event));
  return true;
}

std::optional<TEvent> TakeEvent(TEventQueue& queue) {
  if (queue.waiting.empty()) return std::nullopt;
  TEvent event = std::move(queue.waiting.front());
  queue.waiting.pop_front();
  return event;
}
