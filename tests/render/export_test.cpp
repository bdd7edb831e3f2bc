#include "render/export.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "raster/draw.h"
#include "render/canvas.h"
#include "tests/render/export_fixture.h"
#include "tests/support/surface.h"

using namespace export_fixture;

namespace {
// The PNG's chunk types in file order.
std::vector<std::string> Chunks(const std::vector<uint8_t>& png) {
  std::vector<std::string> types;
  for (size_t at = 8; at + 8 <= png.size();) {
    uint32_t length = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 |
                      uint32_t(png[at + 2]) << 8 | png[at + 3];
    types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
    at += 12 + length;
  }
  return types;
}

TExportOptions WithPadding(int32_t padding) {
  TExportOptions options;
  options.padding = padding;
  return options;
}
}  // namespace

TEST_F(ExportTest, SheetHasOneRowPerListItemAndOneCellPerFrame) {
  AddToList(BarAnim("three", 3, 0, 1, RowPerFrame));
  AddToList(BarAnim("five", 5, 0, 1, RowPerFrame));
  std::string path = dir.path + "/sheet.png";
  ASSERT_EQ(Export(path), "");
  ASSERT_EQ(result.sheets.size(), 1u);
  EXPECT_EQ(result.sheets[0].atlas, dir.path + "/sheet.json");
  TRgbaImage sheet = ReadPng(path);
  ASSERT_EQ(sheet.width, 160);
  ASSERT_EQ(sheet.height, 64);
  for (int row = 0; row < 2; ++row) {
    int frames = row == 0 ? 3 : 5;
    for (int k = 0; k < 5; ++k) {
      int left = k * 32, top = row * 32;
      if (k >= frames) {
        EXPECT_PIXEL(sheet, left + 16, top + 16, kClear);
        continue;
      }
      // A joint at (x, y) lands at (32x, 32y) of its cell: the bar covers rows 32y - 1, 32y.
      int barRow = (k + 1) * 4;
      EXPECT_PIXEL(sheet, left + 16, top + barRow - 1, kRed);
      EXPECT_PIXEL(sheet, left + 16, top + barRow, kRed);
      EXPECT_PIXEL(sheet, left + 16, top + barRow - 2, kMagenta);
      EXPECT_PIXEL(sheet, left + 16, top + barRow + 1, kMagenta);
    }
  }
}

TEST_F(ExportTest, WrittenFileIsEightBitRgbaWithOnlyTheThreeChunks) {
  AddToList(BarAnim("one", 1, 0, 1, RowPerFrame));
  std::string path = dir.path + "/one.png";
  ASSERT_EQ(Export(path), "");
  auto png = ReadBytes(path);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(Chunks(png), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // IHDR: width, height, bit depth 8, colour type 6 (RGBA), compression, filter, interlace 0.
  EXPECT_EQ(std::vector<uint8_t>(png.begin() + 16, png.begin() + 29),
            (std::vector<uint8_t>{0, 0, 0, 32, 0, 0, 0, 32, 8, 6, 0, 0, 0}));
  TRgbaImage sheet = ReadPng(path);
  for (size_t i = 3; i < sheet.pixels.size(); i += 4) ASSERT_EQ(sheet.pixels[i], 255) << i;
}

// Padding 3 with 32-pixel cells: cell k of row i at (3 + 35k, 3 + 35i); the sheet is
// 3 + 5 * 35 = 178 by 3 + 2 * 35 = 73 pixels, and everything outside the cells is clear.
TEST_F(ExportTest, PaddingSurroundsEveryCellAndIsTransparent) {
  AddToList(BarAnim("three", 3, 0, 1, RowPerFrame));
  AddToList(BarAnim("five", 5, 0, 1, RowPerFrame));
  std::string path = dir.path + "/padded.png";
  Doc.options = WithPadding(3);
  ASSERT_EQ(Export(path), "");
  ASSERT_EQ(result.outcome, TExportOutcome::Written);
  TRgbaImage sheet = ReadPng(path);
  ASSERT_EQ(sheet.width, 178);
  ASSERT_EQ(sheet.height, 73);
  auto inCell = [](int64_t at) { return at >= 3 && (at - 3) % 35 < 32; };
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      const bool filled = inCell(x) && inCell(y) && !(y < 35 && x >= 3 + 3 * 35);
      if (filled) {
        ASSERT_EQ(Pixel(sheet, x, y)[3], 255) << "cell pixel (" << x << ", " << y << ")";
      } else {
        ASSERT_EQ(Rgba(Pixel(sheet, x, y)), Rgba(kClear)) << "pixel (" << x << ", " << y << ")";
      }
    }
  }
  for (int k = 0; k < 5; ++k) {
    EXPECT_PIXEL(sheet, 3 + 35 * k, 38 + (k + 1) * 4, kRed);       // the bar's left end, row 1
    EXPECT_PIXEL(sheet, 34 + 35 * k, 38 + (k + 1) * 4 - 1, kRed);  // its right end
  }
}

// Where no part covers a cell it shows the background; a texel of partial alpha is blended
// over an opaque background and keeps its alpha over a transparent one.
TEST_F(ExportTest, BackgroundFillsWhatNoPartCovers) {
  auto glass = std::make_shared<TImageStrip>(SolidStrip(32, 2, {0, 0, 255, 128}));
  Doc.imageset.strips["glass"] = glass;
  Doc.look = DefaultLook(Doc.imageset);
  auto anim = BarAnim("one", 1, 0, 1, [](int) { return 0.25f; });
  anim->framelist[0]->joints[1].name = "glass";
  AddToList(anim);
  struct Case {
    const char* background;
    TRgba uncovered, partial;
  } cases[] = {
      {"magenta", {255, 0, 255, 255}, {127, 0, 255, 255}},
      {"transparent", {0, 0, 0, 0}, {0, 0, 255, 128}},
      {"10,20,30", {10, 20, 30, 255}, {5, 10, 143, 255}},
  };
  for (const Case& c : cases) {
    ParseBackground(c.background, Doc.options);
    std::string path = dir.path + "/" + c.background + ".png";
    ASSERT_EQ(Export(path), "");
    TRgbaImage sheet = ReadPng(path);
    auto at = [&](int x, int y) {
      const uint8_t* p = Pixel(sheet, x, y);
      return TRgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(16, 20), c.uncovered) << c.background;
    EXPECT_TRUE(Near(at(16, 8), c.partial, 1)) << c.background << ": " << at(16, 8);
  }
}

// The bar fixture's edges fall on whole pixels at every zoom, so a Zoom Z sheet is exactly the
// Zoom 1 sheet with each pixel repeated Z x Z times: the whole character, scaled.
TEST_F(ExportTest, ZoomedCellsHoldTheWholeCharacterScaled) {
  AddToList(BarAnim("right", 2, 0, 1, RowPerFrame));
  AddToList(BarAnim("left", 3, 1, 0, [](int k) { return 1 - float(k + 1) / 8; }));
  ASSERT_EQ(Export(dir.path + "/one.png"), "");
  TRgbaImage one = ReadPng(dir.path + "/one.png");
  ASSERT_EQ(one.width, 96);
  for (uint8_t zoom : {2, 3}) {
    Doc.zoom = zoom;
    std::string path = dir.path + "/zoom" + std::to_string(zoom) + ".png";
    ASSERT_EQ(Export(path), "");
    TRgbaImage zoomed = ReadPng(path);
    ASSERT_EQ(zoomed.width, 96 * zoom);
    ASSERT_EQ(zoomed.height, 64 * zoom);
    for (int y = 0; y < zoomed.height; ++y)
      for (int x = 0; x < zoomed.width; ++x)
        ASSERT_EQ(Rgba(Pixel(zoomed, x, y)), Rgba(Pixel(one, x / zoom, y / zoom)))
            << "Zoom " << int(zoom) << ", pixel (" << x << ", " << y << ")";
  }
}

// Turned cells, partial alpha and an odd cell size: each exported cell holds exactly the pixels
// of the cell size x zoom square at the canvas's drawing origin, as the canvas shows the pose
// over magenta; at Zoom 1 that is the square every export has always read.
TEST_F(ExportTest, CellsHoldTheCanvasPictureAtTheOriginAtEveryZoom) {
  Doc.imageset.size = 33;
  Doc.imageset.strips["bar"] =
      std::make_shared<TImageStrip>(StripOf({CellOf(12, 6, [](int32_t u, int32_t v) {
        return TRgba{u * 20, v * 40, 200, u < 6 ? 255 : 90};
      })}));
  Doc.look = DefaultLook(Doc.imageset);
  Doc.look["bar"].green = 128;
  auto anim = std::make_shared<TAnim>();
  auto frame = std::make_shared<TFrame>();
  frame->joints.reserve(4);
  frame->joints.push_back(TJoint{0.4f, 0.5f, 0, nullptr, frame.get(), ""});
  frame->joints.push_back(TJoint{0.9f, 0.3f, 1, &frame->joints[0], frame.get(), "bar"});
  frame->joints.push_back(TJoint{0.2f, 0.95f, 2, &frame->joints[0], frame.get(), "bar"});
  frame->joints.push_back(TJoint{0.35f, 0.1f, 3, &frame->joints[1], frame.get(), "bar"});
  anim->framelist.push_back(frame);
  AddToList(anim);
  for (uint8_t zoom : {1, 2, 3}) {
    Doc.zoom = zoom;
    const int32_t side = 33 * zoom, left = 215 - 16 * zoom, top = 235 - 16 * zoom;
    std::vector<uint8_t> canvas(size_t(side) * side * 4);
    {
      TTestSurface test;
      test.painter.clearRed = 255, test.painter.clearGreen = 0, test.painter.clearBlue = 255;
      Clear(test.painter);
      DrawCharacter(*test.surface, Doc, frame.get());
      ReadPixels(*test.surface, left, top, side, side, canvas.data());
    }
    std::string path = dir.path + "/turned.png";
    ASSERT_EQ(Export(path), "");
    TRgbaImage sheet = ReadPng(path);
    ASSERT_EQ(sheet.width, side);
    EXPECT_EQ(sheet.pixels, canvas) << "Zoom " << int(zoom);
  }
}

// The export draws on a surface of its own: the view is untouched.
TEST_F(ExportTest, LeavesTheViewAsItWas) {
  auto first = BarAnim("first", 4, 0, 1, RowPerFrame);
  AddToList(first);
  AddToList(BarAnim("second", 2, 0, 1, RowPerFrame));
  View.anim = first;
  SetFrame(View, 2);
  auto frameBefore = View.frame;
  ASSERT_EQ(Export(dir.path + "/sheet.png"), "");
  EXPECT_EQ(View.anim, first);
  EXPECT_EQ(View.frame, frameBefore);
}

TEST_F(ExportTest, CancelledProgressLeavesNoFileAndChangesNothing) {
  AddToList(BarAnim("long", 6, 0, 1, RowPerFrame));
  EXPECT_EQ(Export(dir.path + "/cancelled.png", [](int64_t done, int64_t) { return done < 3; }),
            "");
  EXPECT_EQ(result.outcome, TExportOutcome::Cancelled);
  EXPECT_TRUE(Files().empty()) << Files().front();
}

// A sheet whose cell or row of cells would not fit the export's memory limits is refused
// before any file is made, naming the largest zoom that fits.
TEST_F(ExportTest, SheetBeyondMemoryIsRefusedBeforeAnyFileIsCreated) {
  struct Case {
    int32_t setSize, frames;
    uint8_t zoom;
    std::string tail;
  } cases[] = {
      // 3 cells of 32 x 255 = 8160 pixels take 799 MB; 3 x (32 x 147)^2 x 4 bytes fit.
      {32, 3, 255, " The largest zoom that fits is 147."},
      // 255 x 100 pixels is past the cell limit; a 255 x 32 = 8160-pixel cell fits the band.
      {255, 1, 100, " The largest zoom that fits is 32."},
  };
  for (const Case& c : cases) {
    Doc.animations.clear();
    AddToList(BarAnim("big", c.frames, 0, 1, RowPerFrame));
    Doc.imageset.size = c.setSize;
    Doc.zoom = c.zoom;
    EXPECT_EQ(Export(dir.path + "/big.png"),
              "Cannot export at zoom " + std::to_string(c.zoom) +
                  ": the sprite sheet cannot be made within memory (a cell may be "
                  "at most 16384 pixels on a side and one row of cells at most "
                  "256 MiB)." +
                  c.tail);
    EXPECT_TRUE(Files().empty());
  }
}

// Whichever file fails, and at whichever step, no new file and no temporary file is left, and
// the pair that was there is as it was.
TEST_F(ExportTest, FailuresSayWhyAndDamageNothing) {
  AddToList(BarAnim("one", 1, 0, 1, RowPerFrame));
  const std::string png = dir.Write("keep/existing.png", std::string("precious bytes"));
  const std::string json = dir.Write("keep/existing.json", std::string("precious atlas"));
  dir.Write("plainfile", std::string("x"));
  dir.MakeDir("folders/sheet.json");
  std::string base = dir.path;
  // The sizes this export's PNG and atlas take, so that a file size limit between the two
  // fails the atlas alone.
  ASSERT_EQ(Export(base + "/sizes.png"), "");
  const auto pngBytes = std::filesystem::file_size(base + "/sizes.png");
  const auto jsonBytes = std::filesystem::file_size(base + "/sizes.json");
  ASSERT_LT(pngBytes + 100, jsonBytes);
  std::filesystem::remove(base + "/sizes.png");
  std::filesystem::remove(base + "/sizes.json");
  auto limitFileSize = [](uint64_t bytes) {
    // The file size limit makes writes fail as a full disk would.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{rlim_t(bytes), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
  };
  std::function<bool(int64_t, int64_t)> progress;
  struct Case {
    const char* what;
    std::string path;
    std::function<void()> arrange;
    std::string message;
  } cases[] = {
      {"missing folder", base + "/nowhere/sheet.png", [] {},
       "Cannot write file '" + base + "/nowhere/sheet.png': No such file or directory"},
      {"folder is a regular file", base + "/plainfile/sheet.png", [] {},
       "Cannot write file '" + base + "/plainfile/sheet.png': Not a directory"},
      {"destination is a folder", base + "/keep", [] {},
       "Cannot write file '" + base + "/keep': Is a directory"},
      {"atlas destination is a folder", base + "/folders/sheet.png", [] {},
       "Cannot write file '" + base + "/folders/sheet.json': Is a directory"},
      {"write error in the PNG", png, [&] { limitFileSize(64); },
       "Cannot write file '" + png + "': File too large"},
      {"write error in the atlas", png, [&] { limitFileSize(pngBytes + 50); },
       "Cannot write file '" + json + "': File too large"},
      {"atlas cannot be moved in after the PNG was", png,
       [&] {
         // Once drawing has begun, the atlas's place is taken by a folder.
         progress = [&](int64_t, int64_t) {
           std::filesystem::rename(json, base + "/kept.json");
           std::filesystem::create_directory(json);
           return true;
         };
       },
       "Cannot write file '" + json + "': Is a directory"},
      {"nothing to export", png, [this] { Doc.imageset.size = 0; },
       "Nothing to export: the image set's cell size is 0."},
      {"no frames at all", png,
       [this] {
         Doc.imageset.size = 32;
         Doc.animations = {std::make_shared<TAnim>()};
       },
       "Nothing to export: no animation in the list has a frame."},
  };
  const auto before = Files();
  for (Case& c : cases) {
    progress = [](int64_t, int64_t) { return true; };
    c.arrange();
    const std::string message = Export(c.path, progress);
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &unlimited);
    if (std::filesystem::is_directory(json)) {
      std::filesystem::remove(json);
      std::filesystem::rename(base + "/kept.json", json);
    }
    EXPECT_EQ(message, c.message) << c.what;
    auto kept = ReadBytes(png);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "precious bytes") << c.what;
    kept = ReadBytes(json);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "precious atlas") << c.what;
    EXPECT_EQ(Files(), before) << c.what;
  }
}
