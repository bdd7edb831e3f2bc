// Batch export: 8 sample characters exported by one charmaker-export with --jobs 2, against
// the same 8 exported one process after another. Wall time of the child processes.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/fixtures.h"
#include "benchmark/benchmark.h"

namespace {
constexpr int kCharacters = 8;

void RunExport(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(CHARMAKER_EXPORT)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot start charmaker-export");
  if (child == 0) {
    // Its "Wrote ..." lines would land among the ratios.
    int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    execv(CHARMAKER_EXPORT, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("charmaker-export failed");
  }
}

// Eight looks of the sample walker with all five animations, in folder.
std::vector<std::string> WriteCharacters(const std::string& folder) {
  std::vector<std::string> files;
  const std::string data = CHARMAKER_SAMPLE_DATA;
  for (int k = 0; k < kCharacters; ++k) {
    std::string path = folder + "/c" + std::to_string(k) + ".character";
    std::ofstream(path) << R"({"charmaker": 1, "imageset": ")" << data
                        << R"(/imagesets/default", "parts": {"head": {"cell": )" << k % 2
                        << R"(}}, "animations": [")" << data << R"(/animations/default", ")" << data
                        << R"(/animations/run", ")" << data << R"(/animations/jump"]})";
    files.push_back(path);
  }
  return files;
}

void TimeBatch(benchmark::State& state, bool parallel) {
  TBenchDir folder;
  std::vector<std::string> files = WriteCharacters(folder.path);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (parallel) {
      std::vector<std::string> args{"--output-dir", folder.path + "/out", "--jobs", "2"};
      args.insert(args.end(), files.begin(), files.end());
      RunExport(args);
    } else {
      for (const std::string& file : files) {
        RunExport({"--character", file, "--output", folder.path + "/one.png"});
      }
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
  }
}

void BM_BatchJobs2(benchmark::State& state) {
  TimeBatch(state, true);
}
void BM_BatchSerial(benchmark::State& state) {
  TimeBatch(state, false);
}
}  // namespace

BENCHMARK(BM_BatchJobs2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BatchSerial)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
