// The benchmark harness: runs every workload next to its floor in one run, then prints one
// line per ratio ("paint/blit-floor: 3.10 (goal <= 5.00)") on the standard output. Google
// Benchmark's own table goes to the standard error.
//
// Ratios use the median over interleaved repetitions, so that a burst of load from another
// process lands on both sides of a ratio rather than on one. CPU time is compared where the
// work is ours; start-up is wall time of a child process.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/export_bench.h"
#include "bench/memory_bench.h"
#include "bench/size_bench.h"
#include "benchmark/benchmark.h"

namespace {
constexpr const char* kLargeExportFlag = "--large-export-child";

struct TRatio {
  const char* label;
  const char* workload;
  const char* floor;
  double goal;
};

const TRatio kRatios[] = {
    {"export/encode-floor", "BM_Export", "BM_EncodeFloor", 1.3},
    {"export-packed/encode-floor", "BM_ExportPacked", "BM_PackedEncodeFloor", 1.3},
    // Frames drawn at 240 pixels and reduced to 64 cost far more than encoding the small sheet
    // they make (ReduceByArea is about half of it, reading the surface back a sixth).
    {"export-packed-64/encode-floor", "BM_ExportPacked64", "BM_PackedEncodeFloor64", 1.3},
    {"paint/blit-floor", "BM_PaintZoom1", "BM_BlitFloor", 12},
    // At the largest zoom the character's parts cover every pixel of the canvas, several deep,
    // where at zoom 1 they cover a small figure; so the goal is a full canvas of parts, about
    // two milliseconds, not the cost of a small one. It still catches work that grows with the
    // zoom (cells resampled beyond the canvas).
    {"deep-zoom/zoom-1", "BM_PaintZoom255", "BM_PaintZoom1", 25},
    {"load/read-floor", "BM_LoadAnim", "BM_ReadFloor", 4},
    {"start-up/bare-window", "BM_StartUp", "BM_BareWindowStartUp", 1.8},
    // Two jobs on two cores in one process, against one process per character in turn.
    {"batch/serial", "BM_BatchJobs2", "BM_BatchSerial", 0.55},
    // The jobs on threads, against a process per job two at a time (how batches ran before).
    {"random-looks/processes", "BM_RandomLooksThreads", "BM_RandomLooksProcesses", 1.0},
    // The character as a Godot scene, against one outfit's sheet of the same animations.
    {"scene-export/sheet-export", "BM_SceneExport", "BM_SheetExport", 0.2},
};

// Keeps the median of every benchmark while the console reporter prints the table.
class TCollector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> medians;  // name -> seconds per iteration

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      const std::string& name = run.run_name.function_name;
      // Manual timing reports wall time; everything else is compared by CPU time.
      double time = run.run_name.time_type == "manual_time" ? run.GetAdjustedRealTime()
                                                            : run.GetAdjustedCPUTime();
      medians[name] = time * benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void PrintLine(const char* label, std::optional<double> ratio, double goal) {
  if (ratio) {
    std::printf("%s: %.2f (goal <= %.2f)\n", label, *ratio, goal);
  } else {
    std::printf("%s: pending (goal <= %.2f)\n", label, goal);
  }
}

// Peak resident bytes of a child that runs the large export and nothing else.
std::optional<double> LargeExportPeakBytes(const char* self) {
  pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    execl(self, self, kLargeExportFlag, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << "the large export failed\n";
    return std::nullopt;
  }
  return double(usage.ru_maxrss) * 1024;  // ru_maxrss is in KiB
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], kLargeExportFlag) == 0) {
    RunLargeExport();
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], kPreviewExportFlag) == 0) {
    return RunPreviewExport(argv[2]) ? 0 : 2;
  }

  // Freed memory stays with the process while timing, so that a workload that allocates is
  // not charged for how fast the system hands out fresh pages (on a virtual machine a first
  // touch can cost tens of microseconds per page) but for what the code does with them.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);

  std::vector<std::string> args(argv, argv + argc);
  args.insert(args.begin() + 1,
              {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
               "--benchmark_report_aggregates_only=true"});
  std::vector<char*> arguments;
  for (std::string& arg : args) arguments.push_back(arg.data());
  int count = int(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;

  TCollector collector;
  collector.SetOutputStream(&std::cerr);
  collector.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  for (const TRatio& ratio : kRatios) {
    auto workload = collector.medians.find(ratio.workload);
    auto floor = collector.medians.find(ratio.floor);
    std::optional<double> value;
    if (workload != collector.medians.end() && floor != collector.medians.end() &&
        floor->second > 0) {
      value = workload->second / floor->second;
    }
    PrintLine(ratio.label, value, ratio.goal);
  }

  // Not a time: the packed sheet's pixels against the rows sheet's.
  PrintLine("packed-area/rows-area", PackedAreaRatio(), 0.4);

  // Not times: our files' sizes against their peers', three decimals so that 1.002 shows.
  for (const TSizeLine& line : MeasureSizes()) {
    if (!line.goal) {
      std::printf("%s: %.3f\n", line.label.c_str(), line.value.value_or(0));
    } else if (line.value) {
      std::printf("%s: %.3f (goal <= %.2f)\n", line.label.c_str(), *line.value, *line.goal);
    } else {
      std::printf("%s: pending, the peer's tool is missing (goal <= %.2f)\n", line.label.c_str(),
                  *line.goal);
    }
  }

  std::optional<double> memory;
  if (auto peak = LargeExportPeakBytes("/proc/self/exe")) {
    memory = *peak / double(LargeExportSheetBytes());
  }
  PrintLine("export-memory/sheet-size", memory, 0.1);

  // Not times: a packed export with previews at a large frame size, its peak against the
  // largest buffer its limits allow (a preview's frames or the sheet).
  const double largest = double(PreviewExportLargestBytes());
  for (const char* kind : {"gif", "webp"}) {
    std::optional<double> peak = PreviewExportPeakBytes("/proc/self/exe", kind);
    if (peak) *peak /= largest;
    PrintLine((std::string("export-") + kind + "-memory/largest-buffer").c_str(), peak, 1.0);
  }
  return 0;
}
