// Exporting 8 animations x 64 frames of a 16-part pose at a set size of 32 and zoom 4 (cells of
// 128 pixels) with padding and a transparent background, against libpng alone encoding the very
// same sheet pixels at level 5; and the large export whose peak memory the harness measures
// in a child process.
#include "bench/export_bench.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

#include "bench/fixtures.h"
#include "benchmark/benchmark.h"
#include "platform/draw.h"
#include "render/export.h"

namespace {
TDocument ExportContent(int32_t anims, int32_t frames, int32_t setSize) {
  TDocument doc = MakeBenchDocument(16, setSize, setSize);
  for (int32_t i = 0; i < anims; ++i) {
    doc.animations.push_back(
        MakePoseAnim("anim" + std::to_string(i), frames, 16, 16, uint32_t(i + 1)));
  }
  return doc;
}

bool KeepGoing(int64_t, int64_t) {
  return true;
}

constexpr int32_t kBenchZoom = 4;

TDocument BenchDocument() {
  TDocument doc = ExportContent(8, 64, 32);
  doc.zoom = kBenchZoom;
  doc.options.background = TBackground::Transparent;
  doc.options.padding = 2;
  return doc;
}

void BM_Export(benchmark::State& state) {
  const TDocument doc = BenchDocument();
  TBenchDir dir;
  for (auto _ : state) WriteSheet(doc, dir.path + "/sheet.png", KeepGoing);
}

// The sheet's rows exactly as the export renders them, then libpng with the export's
// settings: 8-bit RGBA, no interlace, level 5, default filters, written to a file.
void BM_EncodeFloor(benchmark::State& state) {
  const TDocument doc = BenchDocument();
  const TExportOptions& options = doc.options;
  TSheetLayout layout = LayOutSheet(doc.animations, doc.imageset.size * doc.zoom, options.padding);
  const size_t rowBytes = size_t(layout.Width()) * 4;
  std::vector<uint8_t> sheet;
  {
    auto surface = CreateSurface(layout.cell, layout.cell);
    SetTarget(surface.get());
    std::vector<uint8_t> band;
    const std::vector<uint8_t> gap(rowBytes * size_t(layout.padding), 0);
    sheet.insert(sheet.end(), gap.begin(), gap.end());
    for (const auto& anim : doc.animations) {
      RenderSheetRow(doc, anim, layout, options, band, [] { return true; });
      sheet.insert(sheet.end(), band.begin(), band.end());
      sheet.insert(sheet.end(), gap.begin(), gap.end());
    }
    SetTarget(nullptr);
  }
  TBenchDir dir;
  const std::string path = dir.path + "/floor.png";
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot create " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_compression_level(png, 5);
    png_set_IHDR(png, info, png_uint_32(layout.Width()), png_uint_32(layout.Height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int64_t y = 0; y < layout.Height(); ++y) png_write_row(png, &sheet[size_t(y) * rowBytes]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
  }
}
}  // namespace

BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeFloor)->Unit(benchmark::kMillisecond);

int64_t LargeExportSheetBytes() {
  return int64_t(64) * 256 * 255 * 255 * 4;
}

void RunLargeExport() {
  const TDocument doc = ExportContent(64, 256, 255);
  TBenchDir dir;
  WriteSheet(doc, dir.path + "/large.png", KeepGoing);
}
