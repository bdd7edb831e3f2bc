// Start-up: wall time from starting a process to the first canvas picture on its window,
// against a bare Qt window of the same size shown the same way. Both run on the off-screen
// platform, in a scratch working folder holding a copy of the sample content.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/fixtures.h"
#include "benchmark/benchmark.h"

namespace {
// Seconds from fork to the child's exit, which it takes right after its first picture.
double TimeProcess(const std::string& program, const std::string& folder) {
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot start " + program);
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", (folder + "/.runtime").c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(program + " did not reach its first picture");
  }
  return elapsed.count();
}

void TimeStartUps(benchmark::State& state, const std::string& program) {
  TBenchDir folder;
  std::filesystem::copy(CHARMAKER_SAMPLE_DATA, folder.path,
                        std::filesystem::copy_options::recursive);
  std::filesystem::create_directory(folder.path + "/.runtime");
  std::filesystem::permissions(folder.path + "/.runtime", std::filesystem::perms::owner_all);
  for (auto _ : state) state.SetIterationTime(TimeProcess(program, folder.path));
}

void BM_StartUp(benchmark::State& state) {
  TimeStartUps(state, CHARMAKER_STARTUP_PROBE);
}
void BM_BareWindowStartUp(benchmark::State& state) {
  TimeStartUps(state, CHARMAKER_BARE_WINDOW);
}
}  // namespace

BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWindowStartUp)->UseManualTime()->Unit(benchmark::kMillisecond);
