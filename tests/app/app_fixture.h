// Every app test starts from a program that has built nothing yet: no window, no timer, an
// empty queue, a fresh editor (an empty document with no history), the standard dispatch table and
// silent dialogs.
#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "app/dispatch.h"
#include "app/event_loop.h"
#include "app/exit.h"
#include "app/main_window.h"
#include "commands/editor.h"
#include "commands/history.h"
#include "gtest/gtest.h"
#include "model/controls.h"
#include "model/dialogs.h"
#include "ui/file_watch.h"
#include "ui/gui.h"
#include "ui/gui_qt.h"

inline void ResetApp(TEditor& editor) {
  InitGui();
  DestroyGadgets();
  Gadgets = {};
  CanvasSurface.reset();
  EventQueue = {};
  ExitRequested = false;
  ExitStatus = 0;
  DispatchTable = StandardDispatchTable();
  ResetEditor(editor);
  UseSilentDialogs();
  // The window's own status bar, where the program's dialogs put the messages.
  Dialogs.status = [](const std::string& text) { ShowStatusMessage(text); };
  InstallEventSink(editor);
  WatchFile("");
}

// Once the fixture's editor is gone, the toolkit's events have nowhere to go.
inline void DropEvents() {
  SetEventSink([](const TRawEvent&) {});
}

struct AppTest : testing::Test {
  TEditor editor;  // the window's editor
  TDocument& Doc = editor.doc;
  TView& View = editor.view;

  void SetUp() override { ResetApp(editor); }
  void TearDown() override {
    ResetApp(editor);
    DropEvents();
  }
  // What the controls show now, computed from the editor.
  TControls Controls() const { return ControlsOf(editor.doc, editor.view); }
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

// The events of one id waiting in the queue.
inline std::vector<TEvent> Waiting(int32_t id) {
  std::vector<TEvent> found;
  for (const TEvent& event : EventQueue.waiting) {
    if (event.id == id) found.push_back(event);
  }
  return found;
}
