// Loading an animation of 8 frames x 65535 joints against reading the same bytes through
// the same stream.
#include <fstream>

#include "bench/fixtures.h"
#include "benchmark/benchmark.h"
#include "model/anim_file.h"
#include "os/stream.h"

namespace {
// The order of the fields matters: path is initialised from dir, which has to exist by then.
struct TBigAnimFile {
  TBenchDir dir;
  std::string path = dir.path + "/big";
  uint64_t bytes = 0;

  TBigAnimFile() {
    // 65534 bones and the root make 65535 joints a frame.
    std::vector<uint8_t> encoded = EncodeAnim(*MakePoseAnim("big", 8, 65534, 64, 3));
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(encoded.data()), std::streamsize(encoded.size()));
    bytes = encoded.size();
  }
};

// Built on the first call and shared by both benchmarks, which call it ahead of their loops to
// keep the encoding out of the timing.
TBigAnimFile& BigAnimFile() {
  static TBigAnimFile file;
  return file;
}

void BM_LoadAnim(benchmark::State& state) {
  const std::string& path = BigAnimFile().path;
  for (auto _ : state) {
    auto anim = LoadAnimFile(path, "big");
    benchmark::DoNotOptimize(anim.get());
    state.PauseTiming();  // freeing it is not loading
    anim.reset();
    state.ResumeTiming();
  }
}

void BM_ReadFloor(benchmark::State& state) {
  const TBigAnimFile& file = BigAnimFile();
  std::vector<uint8_t> bytes(file.bytes);
  for (auto _ : state) {
    TReadStream in(file.path);
    in.Read(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(bytes.data());
  }
}
}  // namespace

BENCHMARK(BM_LoadAnim);
BENCHMARK(BM_ReadFloor);
