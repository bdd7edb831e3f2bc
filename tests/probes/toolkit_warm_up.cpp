// The toolkit's warm-up thread starts before the application object, so it is tried in a
// process of its own. With "window" the process starts as the program does (the toolkit, a
// window, its pending events) and checks that the thread opened the image-format plugins;
// without, it ends while the thread still waits for an application that never comes. Either
// way it must end at once and with status 0.
#include <fstream>
#include <string>

#include "platform/gui.h"
#include "platform/warm_up_qt.h"

namespace {
bool ImagePluginMapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("/imageformats/") != std::string::npos) return true;
  }
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "window") {
    InitGui();
    CreateWindow("warm-up", 200, 100);
    ProcessPendingEvents();
    return ImagePluginMapped() ? 0 : 2;
  }
  StartToolkitWarmUp();
  return 0;
}
