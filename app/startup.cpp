#include "app/startup.h"

#include "app/event_loop.h"
#include "app/exit.h"
#include "app/main_window.h"
#include "commands/character.h"
#include "errors/errors.h"
#include "model/character_load.h"
#include "model/dialogs.h"
#include "ui/gui.h"

namespace {
// The user who started the program from a desktop sees only this box, so every load
// failure is shown here, the stream's read failure included.
bool LoadDefaults(TEditor& editor) {
  try {
    // The start-up character is where undoing ends, and its saved point.
    ShowNewDocument(editor, StartupDocument(editor.versions));
    return true;
  } catch (const EMessage& failure) {
    Dialogs.notify(failure.what(), true);
  } catch (const EReadError& failure) {
    Dialogs.notify(failure.what(), true);
  }
  return false;
}
}  // namespace

bool StartUp(TEditor& editor) {
  ResetEditor(editor);
  EventQueue = {};
  ExitRequested = false;
  ExitStatus = 0;
  InstallEventSink(editor);
  StartTimer(1000 / 60);
  if (!LoadDefaults(editor)) return false;
  editor.view.redraw = false;  // the new window paints itself
  BuildMainWindow(editor);
  return true;
}

int RunProgram() {
  // The window's editor: it lives as long as the window and the loop that serves it.
  TEditor editor;
  if (!StartUp(editor)) return 1;
  return RunEventLoop(editor);
}
