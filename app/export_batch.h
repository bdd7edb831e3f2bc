// charmaker-export's batches: many characters exported at once, each in a process of its
// own (the program runs itself with a one-character command line), so that the program-wide
// state is never shared between threads.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "model/character_file.h"
#include "model/look.h"
#include "model/state.h"

// How the tool reaches itself and its user.
struct TExportHost {
  std::string self = "/proc/self/exe";  // the program the jobs run
  bool terminal = false;                // show progress on one updating line of err
};

struct TBatchJob {
  std::string file;               // the character file, as failures and progress name it
  std::vector<std::string> args;  // the command line of its process
};

// Runs every job, parallel at a time. Each job's standard output goes to out; each failure is
// reported on err with its file, and the others carry on. Answers 0 when every job succeeded,
// otherwise 1.
int RunBatch(const std::vector<TBatchJob>& jobs, int parallel, const TExportHost& host,
             std::ostream& out, std::ostream& err);

// count looks made from base: every part of the loaded set (counts) gets a random cell, unless
// base.parts fixes it (fixedCells), and base's tint or white. Written as
// folder/random-<k>.character (k from 1, as wide as count); answers their paths. Raises
// EMessage when one cannot be written.
std::vector<std::string> WriteRandomCharacters(const TCharacterFile& base,
                                               const std::vector<std::string>& fixedCells,
                                               const TTextMap& counts, int32_t count, uint64_t seed,
                                               const std::string& folder);
