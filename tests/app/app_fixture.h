// Every app test starts from a program that has built nothing yet: no window, no timer, an
// empty queue, an empty document with no history, the standard dispatch table and silent
// dialogs.
#pragma once

#include <QTest>

#include "app/dispatch.h"
#include "app/event_loop.h"
#include "app/exit.h"
#include "app/main_window.h"
#include "commands/history.h"
#include "gtest/gtest.h"
#include "model/state.h"
#include "platform/dialogs.h"
#include "platform/gui.h"

inline void ResetApp() {
  InitGui();
  DestroyGadgets();
  Gadgets = {};
  CanvasSurface.reset();
  EventQueue = {};
  ExitRequested = false;
  ExitStatus = 0;
  DispatchTable = StandardDispatchTable();
  ResetState();
  StartHistory();
  UseSilentDialogs();
  InstallEventSink();
}

struct AppTest : testing::Test {
  void SetUp() override { ResetApp(); }
  void TearDown() override { ResetApp(); }
};

// After a wait for what must come, or before a check that nothing came: time for the toolkit
// to deliver what it has already scheduled (its repaints follow a request within a few ms).
inline void Settle() {
  QTest::qWait(50);
}

// The events of one id waiting in the queue.
inline std::vector<TEvent> Waiting(int32_t id) {
  std::vector<TEvent> found;
  for (const TEvent& event : EventQueue.waiting) {
    if (event.id == id) found.push_back(event);
  }
  return found;
}
