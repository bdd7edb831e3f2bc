#include "app/startup.h"

#include "app/event_loop.h"
#include "app/program.h"
#include "app/window.h"
#include "commands/character.h"
#include "errors/errors.h"
#include "model/character_load.h"
#include "model/dialogs.h"
#include "ui/gui.h"

namespace {
// The user who started the program from a desktop sees only this box, so every load
// failure is shown here, the stream's read failure included.
bool LoadDefaults(TContext& context) {
  TEditor& editor = context.editor;
  try {
    // The start-up character is where undoing ends, and its saved point.
    ShowNewDocument(editor, StartupDocument(editor.versions));
    return true;
  } catch (const EMessage& failure) {
    context.dialogs.notify(failure.what(), true);
  } catch (const EReadError& failure) {
    context.dialogs.notify(failure.what(), true);
  }
  return false;
}
}  // namespace

bool StartUp(TProgram& program) {
  TContext& context = program.context;
  ResetEditor(context.editor);
  program.events = {};
  context.exit = {};
  InstallEventSink(program);
  StartTimer(1000 / 60);
  if (!LoadDefaults(context)) return false;
  context.editor.view.redraw = false;  // the new window paints itself
  BuildMainWindow(context);
  return true;
}

int RunProgram(TProgram& program) {
  if (!StartUp(program)) return 1;
  return RunEventLoop(program);
}

int RunProgram() {
  // The window's context and events: they live as long as the window and the loop that serves
  // them.
  TContext context;
  context.dialogs = ToolkitDialogs();
  TProgram program{context};
  return RunProgram(program);
}
