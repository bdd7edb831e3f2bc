// Every app test starts from a program that has built nothing yet: no window, no timer, an
// empty queue, and a fresh context (an empty editor with no history, silent requesters but for
// the window's status bar) whose program takes the toolkit's events.
#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "app/dispatch.h"
#include "app/event_loop.h"
#include "app/exit.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "app/program.h"
#include "app/window.h"
#include "commands/context.h"
#include "commands/history.h"
#include "gtest/gtest.h"
#include "model/controls.h"
#include "model/dialogs.h"
#include "ui/file_watch.h"
#include "ui/gui.h"
#include "ui/gui_qt.h"

// The toolkit's side of the program as it is before start-up: no window, no watched file.
inline void ResetWindow() {
  InitGui();
  DestroyGadgets();
  Gadgets = {};
  CanvasSurface.reset();
  WatchFile("");
}

// Once the fixture's program is gone, the toolkit's events have nowhere to go.
inline void DropEvents() {
  SetEventSink([](const TRawEvent&) {});
}

// The toolkit's events for program: its own, and the window's status bar for messages.
inline void ConnectProgram(TProgram& program) {
  ResetWindow();
  program.context.dialogs.status = [](const std::string& text) { ShowStatusMessage(text); };
  InstallEventSink(program);
}

// Builds the window over program's context unless it is built, makes it the active window (so
// that keys reach it) and drops the events its building raised.
inline QWidget* ShowActiveWindow(TProgram& program) {
  if (!Gadgets.mainWindow) BuildMainWindow(program.context);
  QWidget* window = GadgetWidget(Gadgets.mainWindow);
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  program.events = {};
  return window;
}

// Handles everything the toolkit has raised as the loop does, but the timer's ticks.
inline void HandleWaiting(TProgram& program) {
  ProcessPendingEvents();
  while (auto event = TakeEvent(program.events)) {
    if (event->id != EventTimerTick) HandleEvent(program.context, *event);
  }
}

// The events of one id waiting in queue.
inline std::vector<TEvent> Waiting(const TEventQueue& queue, int32_t id) {
  std::vector<TEvent> found;
  for (const TEvent& event : queue.waiting) {
    if (event.id == id) found.push_back(event);
  }
  return found;
}

struct AppTest : testing::Test {
  TContext context;  // the window's: its editor, requesters and exit
  TProgram program{context};
  TEditor& editor = context.editor;
  TDialogs& dialogs = context.dialogs;
  TDocument& Doc = editor.doc;
  TView& View = editor.view;
  QWidget* window = nullptr;  // once ShowWindow built it

  void SetUp() override { ConnectProgram(program); }
  void TearDown() override {
    ResetWindow();
    DropEvents();
  }
  // What the controls show now, computed from the editor.
  TControls Controls() const { return ControlsOf(editor.doc, editor.view); }
  // The window, active with the keyboard, and no event waiting.
  void ShowWindow() { window = ShowActiveWindow(program); }
  void HandleWaiting() { ::HandleWaiting(program); }
  // A key pressed and released on the active window, and everything it raised handled.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
    HandleWaiting();
  }
  // The events of one id waiting in the queue.
  std::vector<TEvent> Waiting(int32_t id) const { return ::Waiting(program.events, id); }
};

// After a wait for what must come, or before a check that nothing came: waits until the
// toolkit has delivered what it had already scheduled for the main window. The window's
// repaints follow an update request of their own; one more request of ours comes back only
// once every repaint asked for before it has been done.
inline void Settle() {
  QWidget* widget = Gadgets.mainWindow ? GadgetWidget(Gadgets.mainWindow) : nullptr;
  QWindow* window = widget ? widget->windowHandle() : nullptr;
  if (window) {
    struct TUpdateSeen : QObject {
      bool seen = false;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) seen = true;
        return false;
      }
    } watch;
    window->installEventFilter(&watch);
    window->requestUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&watch] { return watch.seen; }));
    window->removeEventFilter(&watch);
  }
  ProcessPendingEvents();
}
