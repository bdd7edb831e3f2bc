// The Godot scene against the sheets a game would ship without it: the sample character's five
// animations in each of the default set's five outfits (every part at cell k), transparent, at
// zoom 1. The scene holds every outfit at once; the sheets need one each.
#include <sys/stat.h>

#include <string>

#include "bench/fixtures.h"
#include "bench/size_bench.h"
#include "benchmark/benchmark.h"
#include "model/anim_file.h"
#include "model/imageset.h"
#include "os/files.h"
#include "render/export.h"
#include "render/export_scene.h"

namespace {
constexpr int32_t kOutfits = 5;

bool KeepGoing(int64_t, int64_t) {
  return true;
}

TDocument Outfit(int32_t cell) {
  TDocument doc;
  const std::string data = CHARMAKER_SAMPLE_DATA;
  doc.imageset = LoadImageSetFolder(data + "/imagesets/default", "default");
  doc.look = DefaultLook(doc.imageset);
  for (auto& [part, look] : doc.look) look.cell = cell;
  for (const char* name : {"default", "idle", "run", "jump", "wave"})
    doc.animations.push_back(LoadAnimFile(data + "/animations/" + name, name));
  doc.options.background = TBackground::Transparent;
  return doc;
}

double Bytes(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? double(info.st_size) : 0;
}

void BM_SceneExport(benchmark::State& state) {
  const TDocument doc = Outfit(0);
  TBenchDir dir;
  for (auto _ : state) WriteScene(doc, dir.path + "/hero.tscn", false);
}

// One outfit's sheet: what each look costs without the scene.
void BM_SheetExport(benchmark::State& state) {
  const TDocument doc = Outfit(0);
  TBenchDir dir;
  for (auto _ : state) WriteSheet(doc, dir.path + "/hero.png", KeepGoing);
}
}  // namespace

BENCHMARK(BM_SceneExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetExport)->Unit(benchmark::kMillisecond);

std::optional<double> SceneAgainstSheetBytes() {
  TBenchDir dir;
  double sheets = 0;
  for (int32_t outfit = 0; outfit < kOutfits; ++outfit) {
    const std::string png = dir.path + "/outfit" + std::to_string(outfit) + ".png";
    WriteSheet(Outfit(outfit), png, KeepGoing);
    sheets += Bytes(png) + Bytes(AtlasPathFor(png));
  }
  const TWrittenScene scene = WriteScene(Outfit(0), dir.path + "/hero.tscn", false);
  double bytes = Bytes(scene.scene);
  for (const std::string& texture : scene.textures) bytes += Bytes(texture);
  if (sheets <= 0) return std::nullopt;
  return bytes / sheets;
}
