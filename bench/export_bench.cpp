// Exports against libpng alone encoding the very same sheet at level 5: 8 animations x 64 frames
// of a 16-part pose at a cell size of 32 and zoom 4 (cells of 128 pixels) with padding and a
// transparent background in rows, and the five sample animations packed. Besides them, the
// packed sample sheet's area against the rows sheet's, and the large export whose peak memory
// the harness measures in a child process.
#include "bench/export_bench.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "bench/fixtures.h"
#include "benchmark/benchmark.h"
#include "codecs/decode.h"
#include "model/anim_file.h"
#include "model/imageset.h"
#include "render/export.h"

namespace {
bool KeepGoing(int64_t, int64_t) {
  return true;
}

TDocument SyntheticDocument(int32_t anims, int32_t frames, int32_t setSize) {
  TDocument doc = MakeBenchDocument(16, setSize, setSize);
  for (int32_t i = 0; i < anims; ++i) {
    doc.animations.push_back(
        MakePoseAnim("anim" + std::to_string(i), frames, 16, 16, uint32_t(i + 1)));
  }
  return doc;
}

TDocument RowsBenchDocument() {
  TDocument doc = SyntheticDocument(8, 64, 32);
  doc.zoom = 4;
  doc.options.background = TBackground::Transparent;
  doc.options.padding = 2;
  return doc;
}

// The sample character: the default set (cells of 240 pixels) and its five animations, 66
// frames, at frameSize (0: automatic).
TDocument SampleDocument(TSheetKind layout, int32_t frameSize) {
  TDocument doc;
  const std::string data = CHARMAKER_SAMPLE_DATA;
  doc.imageset = LoadImageSetFolder(data + "/imagesets/default", "default");
  doc.look = DefaultLook(doc.imageset);
  for (const char* name : {"default", "idle", "run", "jump", "wave"}) {
    doc.animations.push_back(LoadAnimFile(data + "/animations/" + name, name));
  }
  doc.options.background = TBackground::Transparent;
  doc.options.padding = 1;
  doc.options.frameSize = frameSize;
  doc.options.layout = layout;
  return doc;
}

// The sheet doc exports to, as its pixels.
TRgbaImage ExportedSheet(const TDocument& doc) {
  TBenchDir dir;
  WriteSheet(doc, dir.path + "/sheet.png", KeepGoing);
  std::ifstream file(dir.path + "/sheet.png", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  std::optional<TRgbaImage> sheet = DecodePng(bytes.data(), bytes.size());
  if (!sheet) throw std::runtime_error("the exported sheet does not read back");
  return *sheet;
}

void TimeExport(benchmark::State& state, const TDocument& doc) {
  TBenchDir dir;
  for (auto _ : state) WriteSheet(doc, dir.path + "/sheet.png", KeepGoing);
}

// libpng with the export's settings: 8-bit RGBA, no interlace, level 5, default filters,
// written to a file.
void TimeEncodeFloor(benchmark::State& state, const TRgbaImage& sheet) {
  TBenchDir dir;
  const std::string path = dir.path + "/floor.png";
  const size_t rowBytes = size_t(sheet.width) * 4;
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot create " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_compression_level(png, 5);
    png_set_IHDR(png, info, png_uint_32(sheet.width), png_uint_32(sheet.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < sheet.height; ++y) {
      png_write_row(png, &sheet.pixels[size_t(y) * rowBytes]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
  }
}

void BM_Export(benchmark::State& state) {
  TimeExport(state, RowsBenchDocument());
}

void BM_EncodeFloor(benchmark::State& state) {
  TimeEncodeFloor(state, ExportedSheet(RowsBenchDocument()));
}

// At the automatic frame size, the set's 240 pixels.
void BM_ExportPacked(benchmark::State& state) {
  TimeExport(state, SampleDocument(TSheetKind::Packed, 0));
}

void BM_PackedEncodeFloor(benchmark::State& state) {
  TimeEncodeFloor(state, ExportedSheet(SampleDocument(TSheetKind::Packed, 0)));
}

// At a frame size of 64: every frame is still drawn at 240 pixels and reduced by area, while
// the sheet to encode is a fourteenth as large.
void BM_ExportPacked64(benchmark::State& state) {
  TimeExport(state, SampleDocument(TSheetKind::Packed, 64));
}

void BM_PackedEncodeFloor64(benchmark::State& state) {
  TimeEncodeFloor(state, ExportedSheet(SampleDocument(TSheetKind::Packed, 64)));
}
}  // namespace

BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPacked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackedEncodeFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPacked64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackedEncodeFloor64)->Unit(benchmark::kMillisecond);

double PackedAreaRatio() {
  TBenchDir dir;
  auto area = [&](TSheetKind layout) {
    const TExportResult result =
        WriteSheet(SampleDocument(layout, 64), dir.path + "/sheet.png", KeepGoing);
    return double(result.sheets.at(0).width) * result.sheets.at(0).height;
  };
  return area(TSheetKind::Packed) / area(TSheetKind::Rows);
}

int64_t LargeExportSheetBytes() {
  return int64_t(64) * 256 * 255 * 255 * 4;
}

void RunLargeExport() {
  TBenchDir dir;
  WriteSheet(SyntheticDocument(64, 256, 255), dir.path + "/large.png", KeepGoing);
}
