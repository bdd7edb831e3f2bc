// charmaker-export: the sprite-sheet export without a window, for asset pipelines.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/export_batch.h"

// Runs the tool with args (without the program name). Answers the exit status: 0 once the
// files are written (one line per sheet on out), 1 when loading or writing fails (the reason
// on err), 2 for wrong arguments (a message and a hint on err). -h or --help prints the usage
// on out and answers 0.
// host: whether err is a terminal that shows a batch's progress. Safe to run on several threads
// at once.
int RunExportCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const TExportHost& host = TExportHost());
