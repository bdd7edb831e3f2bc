// charmaker-export's entry point.
#include <iostream>
#include <string>
#include <vector>

#include "app/export_cli.h"
#include "platform/headless.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  auto toolkit = StartHeadlessToolkit(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  TExportHost host;
  host.terminal = StandardErrorIsTerminal();
  return RunExportCli(args, std::cout, std::cerr, host);
}
