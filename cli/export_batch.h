// charmaker-export's batches: many characters exported at once, each on a thread of its own in
// this process (a job is the tool's one-character command line), each export drawing on a
// surface of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/character_file.h"
#include "model/document.h"

// How the tool reaches itself and its user.
struct TExportHost {
  bool terminal = false;  // show progress on one updating line of err
};

struct TBatchJob {
  std::string file;               // the character file, as failures and progress name it
  std::vector<std::string> args;  // its command line, as charmaker-export would take it
};

// Runs every job, parallel at a time on as many threads. What each job says is reported in the
// order of the jobs, whichever ends first: its standard output on out, its notes on err, and a
// failure on err with its file; the others carry on. Answers 0 when every job succeeded,
// otherwise 1.
int RunBatch(const std::vector<TBatchJob>& jobs, int parallel, const TExportHost& host,
             std::ostream& out, std::ostream& err);

// Each of looks written as base with that look, as folder/random-<k>.character (k from 1,
// zero-padded to the width of their count: random-01 ... random-20); answers their paths.
// Raises EMessage when one cannot be written.
std::vector<std::string> WriteRandomCharacters(const TCharacterFile& base,
                                               const std::vector<TLook>& looks,
                                               const std::string& folder);
