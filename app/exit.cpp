#include "app/exit.h"

#include <cstdio>
#include <exception>

#include "commands/anim_save.h"
#include "commands/history.h"
#include "model/dialogs.h"

bool ExitRequested = false;
int ExitStatus = 0;

void EndProgram(int status) {
  ExitRequested = true;
  ExitStatus = status;
}

void ExitProcedure(const TEditor& editor) {
  if (IsModified(editor) && !Dialogs.confirm("Character has not been saved. Exit?", true)) {
    return;
  }
  if (MayDropUnsavedAnimations(editor, "Exit")) EndProgram(0);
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
