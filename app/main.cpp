#include "app/exit.h"
#include "app/startup.h"
#include "platform/dialogs.h"
#include "platform/gui.h"

int main() {
  return RunGuarded([] {
    InitGui();
    UseToolkitDialogs();
    return RunProgram();
  });
}
