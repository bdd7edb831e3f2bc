/*
 * Runs a list of export jobs through RunProcesses, merging their output, errors and progress into
 * the caller's streams, and writes numbered character files with random looks. The callback in
 * RunBatch is called with a job's index and result; it shares the finished count and the overall
 * status with the function around it, and shortens a failed job's error text with Reason.
 */
#include "app/export_batch.h"

#include <algorithm>

#include "model/look.h"
#include "model/text.h"
#include "platform/process.h"

namespace {
constexpr const char* kPrefix = "charmaker-export: ";
constexpr const char* kClearLine = "\r\033[K";

// A child's message without the tool's prefix and usage hint, on one line.
std::string Reason(const std::string& errors, int status) {
  std::string reason;
  size_t start = 0;
  while (start < errors.size()) {
    size_t end = errors.find('\n', start);
    // A last line without a newline ends at the end of the text; start then lies past the size and
    // the loop stops.
    if (end == std::string::npos) end = errors.size();
    std::string line = errors.substr(start, end - start);
    start = end + 1;
    if (line.rfind(kPrefix, 0) == 0) line = line.substr(std::string(kPrefix).size());
    if (line.empty() || line.rfind("Try 'charmaker-export", 0) == 0) continue;
    reason += (reason.empty() ? "" : " ") + line;
  }
  // Covers a process that failed without a message of its own.
  if (reason.empty()) reason = "the export ended with status " + std::to_string(status);
  return reason;
}
}  // namespace

int RunBatch(const std::vector<TBatchJob>& jobs, int parallel, const TExportHost& host,
             std::ostream& out, std::ostream& err) {
  std::vector<std::vector<std::string>> argLists;
  for (const TBatchJob& job : jobs) argLists.push_back(job.args);
  size_t done = 0;
  int status = 0;
  RunProcesses(host.self, argLists, parallel, [&](size_t index, const TProcessResult& result) {
    ++done;
    // The progress line has no newline until the last job, so it is wiped before other text is
    // written over it.
    if (host.terminal) err << kClearLine;
    out << result.output << std::flush;
    if (result.status != 0) {
      status = 1;
      err << kPrefix << jobs[index].file << ": " << Reason(result.errors, result.status) << "\n";
    } else if (!result.errors.empty()) {
      err << result.errors;  // notes such as parts left out
    }
    if (host.terminal) {
      err << done << " of " << jobs.size() << ": " << jobs[index].file;
      if (done == jobs.size()) err << "\n";
    }
    err << std::flush;
  });
  return status;
}

std::vector<std::string> WriteRandomCharacters(const TCharacterFile& base, const TDocument& doc,
                                               const std::set<std::string>& fixed, int32_t count,
                                               uint64_t seed, const std::string& folder) {
  uint64_t state = seed;
  // With a count of 100 the width is 3, so k = 7 becomes "007" and the names sort in number order.
  size_t width = std::to_string(count).size();
  std::vector<std::string> paths;
  for (int32_t k = 1; k <= count; ++k) {
    TCharacterFile look = base;
    look.parts = RandomLook(doc.look, doc.imageset, fixed, state);
    std::string number = std::to_string(k);
    number.insert(0, width - number.size(), '0');
    std::string path = folder + "/random-" + number + ".character";
    WriteCharacterFile(look, path);
    paths.push_back(path);
  }
  return paths;
}
