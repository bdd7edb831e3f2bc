#include "app/exit.h"
#include "app/startup.h"
#include "platform/dialogs.h"
#include "platform/gui.h"
#include "platform/memory.h"

int main() {
  PrepareHeapForLargePages();
  return RunGuarded([] {
    InitGui();
    UseToolkitDialogs();
    return RunProgram();
  });
}
