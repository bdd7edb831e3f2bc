#include "app/event_queue.h"

#include "gtest/gtest.h"
#include "model/records.h"
#include "ui/gui.h"

namespace {
// Distinct source handles; the queue only compares them.
int sourceA, sourceB;
TGadget* const a = reinterpret_cast<TGadget*>(&sourceA);
TGadget* const b = reinterpret_cast<TGadget*>(&sourceB);

// A control's new value, as the loop posts a slider's, stepper's, combo's or list's change.
TEvent NewValue(int32_t id, TGadget* source, int32_t data, std::shared_ptr<TAnim> extra = nullptr) {
  TEvent event{id, source, data, std::move(extra)};
  event.newValue = true;
  return event;
}

std::vector<int32_t> TakeAllData(TEventQueue& queue) {
  std::vector<int32_t> data;
  while (auto event = TakeEvent(queue)) data.push_back(event->data);
  return data;
}
}  // namespace

TEST(EventQueue, TakesEventsInTheOrderTheyCame) {
  TEventQueue queue;
  for (int32_t k = 0; k < 5; ++k) PostEvent(queue, {EventGadgetSelect, a, k, nullptr});
  EXPECT_EQ(TakeAllData(queue), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(TakeEvent(queue));
}

TEST(EventQueue, DropsWhatComesWhile256AreWaiting) {
  TEventQueue queue;
  for (int32_t k = 0; k < 256; ++k) EXPECT_TRUE(PostEvent(queue, {EventGadgetSelect, a, k}));
  EXPECT_FALSE(PostEvent(queue, {EventGadgetSelect, a, 256}));
  EXPECT_FALSE(PostEvent(queue, {EventGadgetPaint, b, 0}));
  // A full queue still takes over the data of a waiting event of the same id and source.
  PostEvent(queue, NewValue(EventGadgetAction, b, 1));
  ASSERT_EQ(queue.waiting.size(), 256u);
  queue.waiting.pop_back();
  EXPECT_TRUE(PostEvent(queue, NewValue(EventGadgetAction, b, 1)));
  EXPECT_TRUE(PostEvent(queue, NewValue(EventGadgetAction, b, 2)));
  // But a press is a press of its own.
  EXPECT_FALSE(PostEvent(queue, {EventGadgetAction, b, 3}));
  EXPECT_EQ(queue.waiting.size(), 256u);
  EXPECT_EQ(queue.waiting.back().data, 2);
}

TEST(EventQueue, MergesTicksAndNewValuesBySourceKeepingTheLatestDataAndExtra) {
  auto tick = [](TGadget* source, int32_t data, std::shared_ptr<TAnim> extra = nullptr) {
    return TEvent{EventTimerTick, source, data, std::move(extra)};
  };
  auto action = [](TGadget* source, int32_t data, std::shared_ptr<TAnim> extra = nullptr) {
    return NewValue(EventGadgetAction, source, data, std::move(extra));
  };
  auto select = [](TGadget* source, int32_t data, std::shared_ptr<TAnim> extra = nullptr) {
    return NewValue(EventGadgetSelect, source, data, std::move(extra));
  };
  for (auto make : {+tick, +action, +select}) {
    TEventQueue queue;
    auto first = std::make_shared<TAnim>(), last = std::make_shared<TAnim>();
    int32_t id = make(a, 0, nullptr).id;
    PostEvent(queue, make(a, 1, first));
    PostEvent(queue, {EventGadgetPaint, a, 0});
    PostEvent(queue, make(b, 7, nullptr));
    PostEvent(queue, make(a, 2, last));
    ASSERT_EQ(queue.waiting.size(), 3u) << "id " << id;
    // The merged event keeps its place ahead of the paint.
    EXPECT_EQ(queue.waiting[0].data, 2) << "id " << id;
    EXPECT_EQ(queue.waiting[0].extra, last) << "id " << id;
    EXPECT_EQ(queue.waiting[2].data, 7) << "id " << id;
    // Once taken, the next one of the same source queues again.
    TakeEvent(queue);
    PostEvent(queue, make(a, 3, nullptr));
    EXPECT_EQ(queue.waiting.size(), 3u) << "id " << id;
  }
}

// Two quick Ctrl+Z are two undos; Undo, Next Cell, Undo are three actions.
TEST(EventQueue, NeverMergesPressesPaintsClosesOrUnknownEvents) {
  for (int32_t id : {EventGadgetAction, EventGadgetSelect, EventGadgetPaint, EventWindowClose,
                     EventAppTerminate, 12345}) {
    TEventQueue queue;
    PostEvent(queue, {id, a, 1});
    PostEvent(queue, {id, b, 2});
    PostEvent(queue, {id, a, 3});
    EXPECT_EQ(TakeAllData(queue), (std::vector<int32_t>{1, 2, 3})) << "id " << id;
  }
}
