// Batch export: 8 sample characters exported by one charmaker-export with --jobs 2, against
// the same 8 exported one process after another; and 100 random looks exported by one
// charmaker-export with --jobs 2, against the same 100 looks exported one process per look,
// two processes at a time (how a batch ran before its jobs ran on threads). Wall time of the
// child processes.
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

constexpr int kRandomLooks = 100;

pid_t StartExport(const std::vector<std::string>& args) {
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
  return child;
}

void WaitForExport(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("charmaker-export failed");
  }
}

void RunExport(const std::vector<std::string>& args) {
  WaitForExport(StartExport(args));
}

// Every command line run as a process of its own, `parallel` at a time.
void RunExports(const std::vector<std::vector<std::string>>& argLists, size_t parallel) {
  std::vector<pid_t> running;
  for (const auto& args : argLists) {
    if (running.size() == parallel) {
      WaitForExport(running.front());
      running.erase(running.begin());
    }
    running.push_back(StartExport(args));
  }
  for (pid_t child : running) WaitForExport(child);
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

// The random looks of one seed, exported by the batch on threads or a process per look.
void TimeRandomLooks(benchmark::State& state, bool threads) {
  TBenchDir folder;
  const std::string data = CHARMAKER_SAMPLE_DATA;
  const std::string seeded = folder.path + "/seeded";
  // Writes the looks' character files, which the processes then export one each.
  RunExport({"--root", data, "--output-dir", seeded, "--random", std::to_string(kRandomLooks),
             "--seed", "7", "--jobs", "2"});
  std::vector<std::vector<std::string>> perLook;
  for (int k = 1; k <= kRandomLooks; ++k) {
    std::string number = std::to_string(k);
    number.insert(0, std::to_string(kRandomLooks).size() - number.size(), '0');
    perLook.push_back({"--character", seeded + "/random-" + number + ".character", "--output",
                       folder.path + "/one-" + number + ".png"});
  }
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (threads) {
      RunExport({"--root", data, "--output-dir", folder.path + "/out", "--random",
                 std::to_string(kRandomLooks), "--seed", "7", "--jobs", "2"});
    } else {
      RunExports(perLook, 2);
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
  }
}

void BM_RandomLooksThreads(benchmark::State& state) {
  TimeRandomLooks(state, true);
}
void BM_RandomLooksProcesses(benchmark::State& state) {
  TimeRandomLooks(state, false);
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
BENCHMARK(BM_RandomLooksThreads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RandomLooksProcesses)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
