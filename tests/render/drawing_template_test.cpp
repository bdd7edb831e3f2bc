// A set goes to a drawing template and back: importing the template gives cells that, drawn in
// the reference pose at the template's scale, are the template's layers pixel for pixel.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "codecs/ora.h"
#include "gtest/gtest.h"
#include "model/drawing_import.h"
#include "model/imageset.h"
#include "raster/clear_transparent.h"
#include "raster/draw.h"
#include "render/canvas.h"
#include "render/drawing_template.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {
// The part drawn alone along its template bone, on a clear canvas of the drawing's size.
TRgbaImage DrawPart(const TImageSet& set, const std::string& part, int32_t cell,
                    const TDrawingFrame& drawing) {
  auto surface = CreateSurface(drawing.Side(), drawing.Side());
  ClearTransparent(*surface);
  float corner = float(drawing.setsize) * float(drawing.scale) * 0.5f;
  DrawJoint({.surface = *surface, .originX = corner, .originY = corner}, set.strips.at(part).get(),
            *TemplateBone(*drawing.pose, part), cell, set.size, drawing.scale);
  TRgbaImage image{drawing.Side(), drawing.Side(), {}};
  image.pixels.resize(size_t(image.width) * size_t(image.height) * 4);
  ReadPixels(*surface, 0, 0, image.width, image.height, image.pixels.data());
  return image;
}

// A template layer put back on the whole canvas.
TRgbaImage Uncropped(const TOraLayer& layer, int32_t side) {
  TRgbaImage image{side, side, std::vector<uint8_t>(size_t(side) * size_t(side) * 4, 0)};
  for (int32_t y = 0; y < layer.image.height; ++y)
    for (int32_t x = 0; x < layer.image.width; ++x)
      for (int c = 0; c < 4; ++c)
        image.pixels[(size_t(layer.y + y) * size_t(side) + size_t(layer.x + x)) * 4 + size_t(c)] =
            layer.image.pixels[(size_t(y) * size_t(layer.image.width) + size_t(x)) * 4 + size_t(c)];
  return image;
}

size_t Differing(const TRgbaImage& a, const TRgbaImage& b) {
  size_t count = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4)
    if (!std::equal(&a.pixels[i], &a.pixels[i] + 4, &b.pixels[i])) ++count;
  return count;
}

struct TCase {
  const char* set;
  int32_t scale;
};
void PrintTo(const TCase& c, std::ostream* out) {
  *out << c.set << " at scale " << c.scale;
}
}  // namespace

class DrawingRoundTripTest : public testing::TestWithParam<TCase> {};

TEST_P(DrawingRoundTripTest, ImportedTemplateDrawsTheTemplateBack) {
  const TCase& c = GetParam();
  TScratchDir root;
  fs::create_directories(root.path + "/imagesets");
  fs::copy(CHARMAKER_DATA_DIR "/animations", root.path + "/animations");
  TImageSet original =
      LoadImageSetFolder(CHARMAKER_DATA_DIR "/imagesets/" + std::string(c.set), c.set);
  auto pose = LoadPose(root.path, "tpose", 0);
  TDrawingFrame drawing{pose->framelist[0].get(), original.size, c.scale};

  TDrawingTemplate made = MakeDrawingTemplate(original, drawing);
  EXPECT_TRUE(made.notes.empty());
  std::string file = root.Write("template.ora", WriteOra(made.side, made.side, made.top));

  TImportRequest request;
  request.source.drawing = file;  // the guide layer says the scale
  request.root = root.path;
  request.folder = root.path + "/imagesets/back";
  TImportResult imported = ImportDrawing(request);
  EXPECT_EQ(imported.setsize, original.size);
  // The guide is the template's own, not a layer the artist left out.
  EXPECT_TRUE(imported.notes.empty()) << imported.notes[0];
  TImageSet back = LoadImageSetFolder(root.path + "/imagesets/back", "back");
  ASSERT_EQ(back.strips.size(), original.strips.size());

  TOraDrawing read = ReadOraFile(file);
  size_t compared = 0;
  for (const TOraLayer& layer : read.layers) {
    if (layer.groups.empty()) continue;  // the guide
    int32_t cell = std::stoi(layer.groups.back().substr(5));
    SCOPED_TRACE(layer.name + " cell " + std::to_string(cell));
    ASSERT_LT(size_t(cell), back.strips.at(layer.name)->cells.size());
    EXPECT_EQ(Differing(DrawPart(back, layer.name, cell, drawing), Uncropped(layer, made.side)),
              0u);
    ++compared;
  }
  size_t cells = 0;
  for (const auto& [part, strip] : original.strips) cells += strip->cells.size();
  EXPECT_EQ(compared, cells);
}

// The walk drawn with a set made from its template stays close to the walk drawn with the set
// itself: the cells went to the reference pose's bone lengths and back, so edges move by about
// a pixel. Measured over the walk's twelve frames at zoom 1: of the pixels the character
// covers in either picture, the share covered in only one, and the mean colour difference
// where both cover.
TEST(DrawingRoundTripTest, WalkWithTheImportedSetStaysCloseToTheOriginal) {
  TScratchDir root;
  fs::create_directories(root.path + "/imagesets");
  fs::copy(CHARMAKER_DATA_DIR "/animations", root.path + "/animations");
  TImageSet original = LoadImageSetFolder(CHARMAKER_DATA_DIR "/imagesets/default", "default");
  auto pose = LoadPose(root.path, "tpose", 0);
  TDrawingFrame drawing{pose->framelist[0].get(), original.size, 1};
  TDrawingTemplate made = MakeDrawingTemplate(original, drawing);
  TImportRequest request;
  request.source.drawing = root.Write("t.ora", WriteOra(made.side, made.side, made.top));
  request.root = root.path;
  request.folder = root.path + "/imagesets/back";
  ImportDrawing(request);
  TImageSet back = LoadImageSetFolder(request.folder, "back");

  auto walk = LoadPose(root.path, "default", 0);
  uint64_t either = 0, onlyOne = 0, both = 0, difference = 0;
  for (const auto& frame : walk->framelist) {
    TRgbaImage pictures[2];
    const TImageSet* sets[2] = {&original, &back};
    for (int i = 0; i < 2; ++i) {
      auto surface = CreateSurface(original.size, original.size);
      ClearTransparent(*surface);
      DrawPose({*surface}, *sets[i], DefaultLook(*sets[i]), frame.get(), 1);
      pictures[i] = {original.size, original.size,
                     std::vector<uint8_t>(size_t(original.size) * size_t(original.size) * 4)};
      ReadPixels(*surface, 0, 0, original.size, original.size, pictures[i].pixels.data());
    }
    for (size_t p = 0; p < pictures[0].pixels.size(); p += 4) {
      bool a = pictures[0].pixels[p + 3] > 127, b = pictures[1].pixels[p + 3] > 127;
      either += a || b;
      onlyOne += a != b;
      if (a && b) {
        ++both;
        for (int c = 0; c < 3; ++c)
          difference += uint64_t(
              std::abs(pictures[0].pixels[p + size_t(c)] - pictures[1].pixels[p + size_t(c)]));
      }
    }
  }
  double uncovered = double(onlyOne) / double(either);
  double meanDifference = double(difference) / double(3 * both);
  std::printf("walk: %.1f%% of covered pixels differ in coverage, mean colour difference %.1f\n",
              100 * uncovered, meanDifference);
  // Measured: 3.4% and 9.6 levels of 255.
  EXPECT_LT(uncovered, 0.05);
  EXPECT_LT(meanDifference, 15.0);
}

INSTANTIATE_TEST_SUITE_P(SampleSets, DrawingRoundTripTest,
                         testing::Values(TCase{"default", 1}, TCase{"robot", 1}, TCase{"pixel", 1},
                                         TCase{"pixel", 3}),
                         [](const auto& info) {
                           return std::string(info.param.set) + "AtScale" +
                                  std::to_string(info.param.scale);
                         });
