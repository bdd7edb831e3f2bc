// What a command works with: the editor, the requesters it asks the user through, and the
// program's end. The window owns one (app/program.h) over the toolkit's dialogs; tests build
// one over scripted requesters, so no command reaches a program-wide variable.
#pragma once

#include "commands/editor.h"
#include "model/dialogs.h"

// Set once the program is to end; the window's loop then returns the status.
struct TExitState {
  bool requested = false;
  int status = 0;
};

struct TContext {
  TEditor editor;
  TDialogs dialogs = SilentDialogs();
  TExitState exit;
};
