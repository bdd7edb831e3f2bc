// charmaker-export's entry point.
#include <iostream>
#include <string>
#include <vector>

#include "app/export_cli.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "platform/save_file.h"

int main(int argc, char** argv) {
  // An interrupted export leaves no temporary file behind and ends as the signal asks.
  RemoveTemporariesOnSignals();
  auto toolkit = StartHeadlessToolkit(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  TExportHost host;
  host.terminal = StandardErrorIsTerminal();
  return RunExportCli(args, std::cout, std::cerr, host);
}
