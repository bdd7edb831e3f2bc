#include "app/exit.h"
#include "app/startup.h"
#include "os/save_file.h"
#include "ui/gui.h"

int main() {
  // An interrupted import or export leaves no temporary file or folder behind.
  RemoveTemporariesOnSignals();
  return RunGuarded([] {
    InitGui();
    return RunProgram();
  });
}
