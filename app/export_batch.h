// charmaker-export's batches: many characters exported at once, each in a process of its
// own (the program runs itself with a one-character command line), so that the program-wide
// state is never shared between threads.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <set>

#include "model/character_file.h"
#include "model/document.h"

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

// count looks made from doc's look with RandomLook (the window's Random Look, from the same
// seed, makes the first of them): every part of doc's set gets a random cell unless fixed
// names it; tints are kept. Each is written as base with that look, as
// folder/random-<k>.character (k from 1, zero-padded to the width of count: random-01 ...
// random-20); answers their paths. Raises EMessage when one cannot be written.
std::vector<std::string> WriteRandomCharacters(const TCharacterFile& base, const TDocument& doc,
                                               const std::set<std::string>& fixed, int32_t count,
                                               uint64_t seed, const std::string& folder);
