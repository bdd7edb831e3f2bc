// One canvas paint (checkerboard and a 64-bone pose) at zoom 1 and at the largest zoom,
// against one copy of a whole canvas-sized image onto the surface.
#include <QPainter>

#include "bench/fixtures.h"
#include "benchmark/benchmark.h"
#include "raster/draw_qt.h"
#include "render/canvas.h"

namespace {
constexpr int32_t kWidth = 430, kHeight = 470;  // the canvas

void PaintAtZoom(benchmark::State& state, int32_t zoom) {
  TDocument doc = MakeBenchDocument(64, 128, 128);
  std::shared_ptr<TFrame> frame = MakePoseFrame(64, 64, 1);
  doc.zoom = zoom;
  auto surface = CreateSurface(kWidth, kHeight);
  for (auto _ : state) {
    PaintCanvas(*surface, doc, frame.get());
    benchmark::DoNotOptimize(SurfaceImage(*surface).constBits());
  }
}

void BM_PaintZoom1(benchmark::State& state) {
  PaintAtZoom(state, 1);
}
void BM_PaintZoom255(benchmark::State& state) {
  PaintAtZoom(state, 255);
}

// The floor: the surface is presented by drawing it whole, as the canvas widget does.
void BM_BlitFloor(benchmark::State& state) {
  auto surface = CreateSurface(kWidth, kHeight);
  QImage picture(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  picture.fill(qRgb(60, 50, 40));
  for (auto _ : state) {
    QPainter painter(&SurfaceImage(*surface));
    painter.drawImage(0, 0, picture);
    painter.end();
    benchmark::DoNotOptimize(SurfaceImage(*surface).constBits());
  }
}
}  // namespace

BENCHMARK(BM_PaintZoom1);
BENCHMARK(BM_PaintZoom255);
BENCHMARK(BM_BlitFloor);
