// Child processes, for work that runs one job per process.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TProcessResult {
  int status = -1;     // the exit status; -1 when it could not start or was ended by a signal
  std::string output;  // what it wrote to its standard output
  std::string errors;  // what it wrote to its standard error
};

// Runs program once per argument list (without the program name), at most jobs at a time,
// each with its own standard output and error collected. done(index, result) is called on
// the calling thread as each ends, in the order they end. Waits for any child of the process,
// so the caller must have no other children running.
void RunProcesses(const std::string& program, const std::vector<std::vector<std::string>>& argLists,
                  int jobs, const std::function<void(size_t, const TProcessResult&)>& done);

// Whether the standard error stream is a terminal (a person watching, not a log).
bool StandardErrorIsTerminal();
