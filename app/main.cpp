#include "app/exit.h"
#include "app/startup.h"
#include "model/dialogs.h"
#include "ui/gui.h"

int main() {
  return RunGuarded([] {
    InitGui();
    UseToolkitDialogs();
    return RunProgram();
  });
}
