// charmaker-export's entry point.
#include <iostream>
#include <string>
#include <vector>

#include "cli/export_cli.h"
#include "os/headless.h"
#include "os/process.h"
#include "os/save_file.h"

int main(int argc, char** argv) {
  // An interrupted export leaves no temporary file behind and ends as the signal asks.
  RemoveTemporariesOnSignals();
  auto toolkit = StartHeadlessToolkit(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  TExportHost host;
  host.terminal = StandardErrorIsTerminal();
  return RunExportCli(args, std::cout, std::cerr, host);
}
