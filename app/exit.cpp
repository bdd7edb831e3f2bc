/*
 * Asks before the program leaves with unsaved work, and turns exceptions that reach the top into a
 * message and a failing status.
 */
#include "app/exit.h"

#include <cstdio>
#include <exception>

#include "commands/anim_save.h"
#include "commands/history.h"

void ExitProcedure(TContext& context) {
  // Short-circuit: the question appears only for a modified character.
  if (IsModified(context.editor) &&
      !context.dialogs.confirm("Character has not been saved. Exit?", true)) {
    return;
  }
  if (MayDropUnsavedAnimations(context, "Exit")) context.exit = {true, 0};
}

int RunGuarded(const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
  } catch (...) {
    std::fputs("Unknown failure\n", stderr);
  }
  return -1;
}
