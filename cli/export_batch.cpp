#include "cli/export_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>

#include "cli/export_cli.h"
#include "model/text.h"

namespace {
constexpr const char* kPrefix = "charmaker-export: ";
constexpr const char* kClearLine = "\r\033[K";

// What one job said, as the tool run on its own command line would say it.
struct TJobResult {
  int status = -1;
  std::string output;
  std::string errors;
};

// A job's message without the tool's prefix and usage hint, on one line.
std::string Reason(const std::string& errors, int status) {
  std::string reason;
  size_t start = 0;
  while (start < errors.size()) {
    size_t end = errors.find('\n', start);
    if (end == std::string::npos) end = errors.size();
    std::string line = errors.substr(start, end - start);
    start = end + 1;
    if (line.rfind(kPrefix, 0) == 0) line = line.substr(std::string(kPrefix).size());
    if (line.empty() || line.rfind("Try 'charmaker-export", 0) == 0) continue;
    reason += (reason.empty() ? "" : " ") + line;
  }
  if (reason.empty()) reason = "the export ended with status " + std::to_string(status);
  return reason;
}

TJobResult RunJob(const TBatchJob& job) {
  std::ostringstream out, err;
  TJobResult result;
  try {
    result.status = RunExportCli(job.args, out, err, TExportHost());
  } catch (const std::exception& e) {
    // Memory running out, say: the job fails, the batch carries on.
    err << kPrefix << e.what() << "\n";
    result.status = 1;
  }
  result.output = out.str();
  result.errors = err.str();
  return result;
}

// Results filled in by the workers, taken in job order by the reporting thread.
struct TResults {
  std::mutex lock;
  std::condition_variable ready;
  std::vector<std::optional<TJobResult>> results;
};
}  // namespace

int RunBatch(const std::vector<TBatchJob>& jobs, int parallel, const TExportHost& host,
             std::ostream& out, std::ostream& err) {
  TResults shared;
  shared.results.resize(jobs.size());
  std::atomic<size_t> next = 0;
  auto work = [&] {
    for (size_t index = next++; index < jobs.size(); index = next++) {
      TJobResult result = RunJob(jobs[index]);
      std::lock_guard held(shared.lock);
      shared.results[index] = std::move(result);
      shared.ready.notify_all();
    }
  };
  std::vector<std::jthread> workers;
  const size_t threads = std::min(size_t(std::max(parallel, 1)), jobs.size());
  for (size_t t = 0; t < threads; ++t) workers.emplace_back(work);

  int status = 0;
  for (size_t index = 0; index < jobs.size(); ++index) {
    TJobResult result;
    {
      std::unique_lock held(shared.lock);
      shared.ready.wait(held, [&] { return shared.results[index].has_value(); });
      result = std::move(*shared.results[index]);
      shared.results[index].reset();
    }
    const size_t done = index + 1;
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
  }
  return status;
}

std::vector<std::string> WriteRandomCharacters(const TCharacterFile& base,
                                               const std::vector<TLook>& looks,
                                               const std::string& folder) {
  size_t width = std::to_string(looks.size()).size();
  std::vector<std::string> paths;
  for (size_t k = 1; k <= looks.size(); ++k) {
    TCharacterFile look = base;
    look.parts = looks[k - 1];
    std::string number = std::to_string(k);
    number.insert(0, width - number.size(), '0');
    std::string path = folder + "/random-" + number + ".character";
    WriteCharacterFile(look, path);
    paths.push_back(path);
  }
  return paths;
}
