/*
 * Runs a list of jobs on several threads while the calling thread reports their results in list
 * order. Workers draw indices from one atomic counter and store each status in the slot of that
 * index, under a mutex. The reporter waits for each slot in turn, so a slow early job delays the
 * printing of later ones but not their running. Random looks are written as numbered character
 * files, whose paths can become such jobs.
 */
#include "cli/export_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "model/text.h"

namespace {
constexpr const char* kPrefix = "charmaker-export: ";
constexpr const char* kClearLine = "\r\033[K";

// Results filled in by the workers, taken in job order by the reporting thread.
struct TResults {
  std::mutex lock;
  std::condition_variable ready;
  std::vector<std::optional<TJobStatus>> results;
};
}  // namespace

int RunBatch(const std::vector<TBatchJob>& jobs, const TJobRunner& run, int parallel,
             const TExportHost& host, std::ostream& out, std::ostream& err) {
  TResults shared;
  shared.results.resize(jobs.size());
  std::atomic<size_t> next = 0;
  auto work = [&] {
    for (size_t index = next++; index < jobs.size(); index = next++) {
      TJobStatus result;
      try {
        result = run(jobs[index]);
      } catch (const std::exception& e) {
        result.failure = e.what();  // the runner answers its own failures; this is a last guard
      }
      std::lock_guard held(shared.lock);
      shared.results[index] = std::move(result);
      shared.ready.notify_all();
    }
  };
  // Declared after shared, next and work, which the threads use by reference: a jthread joins when
  // destroyed, so leaving the function waits for them while those still exist.
  std::vector<std::jthread> workers;
  // A parallel of 0 or less counts as 1; 3 jobs with parallel 8 start 3 threads, and no jobs start
  // none.
  const size_t threads = std::min(size_t(std::max(parallel, 1)), jobs.size());
  for (size_t t = 0; t < threads; ++t) workers.emplace_back(work);

  int status = 0;
  for (size_t index = 0; index < jobs.size(); ++index) {
    TJobStatus result;
    {
      std::unique_lock held(shared.lock);
      shared.ready.wait(held, [&] { return shared.results[index].has_value(); });
      result = std::move(*shared.results[index]);
      shared.results[index].reset();
    }
    const size_t done = index + 1;
    // Wipes the progress text of the job before, so that this job's report starts on an empty
    // line.
    if (host.terminal) err << kClearLine;
    out << result.said << std::flush;
    err << result.notes;  // such as parts left out
    if (!result.failure.empty()) {
      status = 1;
      err << kPrefix << jobs[index].file << ": " << result.failure << "\n";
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
  // With 20 looks the width is 2, so 7 becomes 07.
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
