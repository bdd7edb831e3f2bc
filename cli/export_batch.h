// charmaker-export's batches: many characters exported at once, each on a thread of its own in
// this process, each export drawing on a surface of its own. A job holds what it exports (the
// parsed arguments and its character file, read once) and answers a status record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/export_args.h"
#include "model/character_file.h"
#include "model/document.h"

// How the tool reaches itself and its user.
struct TExportHost {
  bool terminal = false;  // show progress on one updating line of err
};

struct TBatchJob {
  std::string file;  // the character file, as failures and progress name it
  TExportArgs args;  // the batch's options for one character: character is file, output its PNG
  std::optional<TCharacterFile> character;  // file as read, the command line's options in place
  std::string failure;                      // without character: why file could not be read
};

// What one job did: the files it wrote, or its failure.
struct TJobStatus {
  std::vector<std::string> written;  // in the order written
  std::string failure;               // the message on one line, without the tool's name; empty
                                     // when the job succeeded
  std::string said;                  // what it says on standard output ("Wrote ...")
  std::string notes;                 // its notes for standard error (parts left out, warnings)
};

// Runs one job on the calling thread; answers failures in the record, never by raising.
using TJobRunner = std::function<TJobStatus(const TBatchJob& job)>;

// Runs every job with run, parallel at a time on as many threads. What each job says is reported
// in the order of the jobs, whichever ends first: what it said on out, its notes on err, and a
// failure on err with its file; the others carry on. Answers 0 when every job succeeded,
// otherwise 1.
int RunBatch(const std::vector<TBatchJob>& jobs, const TJobRunner& run, int parallel,
             const TExportHost& host, std::ostream& out, std::ostream& err);

// Each of looks written as base with that look, as folder/random-<k>.character (k from 1,
// zero-padded to the width of their count: random-01 ... random-20); answers their paths.
// Raises EMessage when one cannot be written.
std::vector<std::string> WriteRandomCharacters(const TCharacterFile& base,
                                               const std::vector<TLook>& looks,
                                               const std::string& folder);
