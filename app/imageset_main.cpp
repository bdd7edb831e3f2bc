// charmaker-imageset's entry point.
#include <iostream>
#include <string>
#include <vector>

#include "app/imageset_cli.h"
#include "platform/headless.h"

int main(int argc, char** argv) {
  // The toolkit is started first and held until the command has returned.
  auto toolkit = StartHeadlessToolkit(argc, argv);
  // Skips the program's own name.
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunImageSetCli(args, std::cout, std::cerr);
}
