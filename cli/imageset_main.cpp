// charmaker-imageset's entry point.
#include <iostream>
#include <string>
#include <vector>

#include "cli/imageset_cli.h"
#include "os/headless.h"
#include "os/save_file.h"

int main(int argc, char** argv) {
  // An interrupted import leaves no temporary folder behind and ends as the signal asks.
  RemoveTemporariesOnSignals();
  auto toolkit = StartHeadlessToolkit(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunImageSetCli(args, std::cout, std::cerr);
}
