#include "app/startup.h"

#include "app/event_loop.h"
#include "app/exit.h"
#include "app/main_window.h"
#include "commands/history.h"
#include "model/character_load.h"
#include "model/errors.h"
#include "model/state.h"
#include "platform/dialogs.h"
#include "platform/gui.h"

namespace {
// The user who started the program from a desktop sees only this box, so every load
// failure is shown here, the stream's read failure included.
bool LoadDefaults() {
  try {
    Doc = StartupDocument();
    View.anim = Doc.animations.front();
    // An animation without frames leaves nothing current; painting then draws no character.
    if (!View.anim->framelist.empty()) View.frame = View.anim->framelist[0];
    return true;
  } catch (const EMessage& failure) {
    Dialogs.notify(failure.what(), true);
  } catch (const EReadError& failure) {
    Dialogs.notify(failure.what(), true);
  }
  return false;
}
}  // namespace

bool StartUp() {
  ResetState();
  EventQueue = {};
  ExitRequested = false;
  ExitStatus = 0;
  InstallEventSink();
  StartTimer(1000 / 60);
  if (!LoadDefaults()) return false;
  StartHistory();  // the start-up character is where undoing ends, and its saved point
  BuildMainWindow();
  return true;
}

int RunProgram() {
  if (!StartUp()) return 1;
  return RunEventLoop();
}
