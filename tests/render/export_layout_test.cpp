// Frame sizes and the packed layout in real exports: a packed sheet gives back the rows sheet's
// frames pixel for pixel, a frame size is a whole zoom reduced by area, and every refusal comes
// before a file is touched.
#include <nlohmann/json.hpp>

#include "render/export.h"
#include "tests/render/export_fixture.h"
#include "tests/support/surface.h"

using namespace export_fixture;
using nlohmann::json;

namespace {
// A bar whose texels all differ, with a see-through half, so that a frame put back in the wrong
// place, scaled or blended differently shows.
std::shared_ptr<TImageStrip> GradientBar() {
  return std::make_shared<TImageStrip>(StripOf({CellOf(32, 4, [](int32_t u, int32_t v) {
    return TRgba{u * 8, v * 60, 255 - u * 4, u < 16 ? 255 : 100};
  })}));
}

// Frame k of the frame side x side, as the game draws it from the sheet and its atlas entry.
TRgbaImage PutBack(const TRgbaImage& sheet, const json& entry) {
  const int32_t side = entry["sourceSize"]["w"].get<int32_t>();
  const json &rect = entry["frame"], &place = entry["spriteSourceSize"];
  const int32_t x0 = rect["x"].get<int32_t>(), y0 = rect["y"].get<int32_t>();
  const int32_t w = rect["w"].get<int32_t>(), h = rect["h"].get<int32_t>();
  const int32_t left = place["x"].get<int32_t>(), top = place["y"].get<int32_t>();
  TRgbaImage full{side, side, std::vector<uint8_t>(size_t(side) * side * 4, 0)};
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* from = ExportTest::Pixel(sheet, x0 + x, y0 + y);
      std::copy_n(from, 4, &full.pixels[(size_t(top + y) * side + size_t(left + x)) * 4]);
    }
  }
  return full;
}

// The cell at (left, top) of the sheet.
TRgbaImage Cut(const TRgbaImage& sheet, int32_t left, int32_t top, int32_t side) {
  TRgbaImage cell{side, side, {}};
  for (int32_t y = 0; y < side; ++y) {
    const uint8_t* row = ExportTest::Pixel(sheet, left, top + y);
    cell.pixels.insert(cell.pixels.end(), row, row + size_t(side) * 4);
  }
  return cell;
}

struct ExportLayoutTest : ExportTest {
  void SetUp() override {
    ExportTest::SetUp();
    Doc.imageset.strips["bar"] = GradientBar();
    Doc.look = DefaultLook(Doc.imageset);
    Doc.options.background = TBackground::Transparent;
    auto walk = BarAnim("walk", 3, 0.1f, 0.9f, RowPerFrame);
    AddToList(walk);
    AddToList(BarAnim("fall", 2, 0.8f, 0.3f, [](int k) { return 0.3f + 0.4f * float(k); }));
    AddToList(walk);  // "walk 2": the same frames again
  }
  // The sheet of the current options at name.png, with its atlas.
  std::pair<TRgbaImage, json> Sheet(const std::string& name) {
    EXPECT_EQ(Export(dir.path + "/" + name + ".png"), "") << name;
    return {ReadPng(dir.path + "/" + name + ".png"), ReadJson(dir.path + "/" + name + ".json")};
  }
};
}  // namespace

// The game's view of a packed sheet: every frame, put back into its frame from the atlas, is the
// rows sheet's cell; repeated frames share one rectangle; the packed sheet is smaller.
// Over an opaque background only fully clear pixels are trimmed, so frames are stored whole
// (and not "trimmed"), and every engine draws the same frames in both layouts.
TEST_F(ExportLayoutTest, PackedFramesPutBackEqualTheRowsCells) {
  for (TBackground background : {TBackground::Transparent, TBackground::Magenta})
    for (int32_t frameSize : {0, 20, 64, 40}) {
      SCOPED_TRACE(background == TBackground::Magenta ? "magenta" : "transparent");
      Doc.options.background = background;
      Doc.options.frameSize = frameSize;
      Doc.options.padding = 2;
      Doc.options.layout = TSheetKind::Rows;
      auto [rows, rowsAtlas] = Sheet("rows");
      Doc.options.layout = TSheetKind::Packed;
      auto [packed, packedAtlas] = Sheet("packed");
      const int32_t side = frameSize == 0 ? 32 : frameSize;
      EXPECT_EQ(rows.width, 2 + 3 * (side + 2)) << frameSize;
      EXPECT_LT(int64_t(packed.width) * packed.height, int64_t(rows.width) * rows.height);
      EXPECT_EQ(packedAtlas["meta"]["size"], (json{{"w", packed.width}, {"h", packed.height}}));
      EXPECT_EQ(packedAtlas["animations"], rowsAtlas["animations"]) << frameSize;
      int32_t row = 0, compared = 0;
      for (const char* name : {"walk", "fall", "walk 2"}) {
        const json& frames = rowsAtlas["animations"][name];
        for (size_t k = 0; k < frames.size(); ++k) {
          const json& entry = packedAtlas["frames"][frames[k].get<std::string>()];
          EXPECT_EQ(entry["sourceSize"], (json{{"w", side}, {"h", side}}));
          const int32_t w = entry["frame"]["w"], h = entry["frame"]["h"];
          EXPECT_EQ(entry["trimmed"].get<bool>(), w < side || h < side);
          if (background == TBackground::Magenta) {
            EXPECT_EQ(w * h, side * side);
          }
          const TRgbaImage cell =
              Cut(rows, 2 + int32_t(k) * (side + 2), 2 + row * (side + 2), side);
          ASSERT_EQ(PutBack(packed, entry).pixels, cell.pixels)
              << "frame size " << frameSize << ", " << name << " frame " << k;
          ++compared;
          if (row == 2) {
            const json& first =
                packedAtlas["frames"][rowsAtlas["animations"]["walk"][k].get<std::string>()];
            EXPECT_EQ(entry["frame"], first["frame"]) << "walk 2 frame " << k;
          }
        }
        ++row;
      }
      EXPECT_EQ(compared, 8);
    }
}

// Frame size 16 of a 32-pixel set draws at zoom 1 and averages each 2 x 2 block: a bar on rows
// 8 and 9 fills output row 4; one on rows 9 and 10 half covers rows 4 and 5.
TEST_F(ExportLayoutTest, AFrameSizeBelowTheCellIsTheCellReducedByArea) {
  Doc.animations = {BarAnim("two", 2, 0, 1, [](int k) { return float(9 + k) / 32; })};
  Doc.imageset.strips["bar"] = RedBar();
  Doc.options.frameSize = 16;
  auto [sheet, atlas] = Sheet("small");
  ASSERT_EQ(sheet.width, 32);
  ASSERT_EQ(sheet.height, 16);
  const uint8_t kHalfRed[4] = {255, 0, 0, 128};
  for (int32_t y = 0; y < 16; ++y) {
    const uint8_t* first = y == 4 ? kRed : kClear;
    const uint8_t* second = y == 4 || y == 5 ? kHalfRed : kClear;
    for (int32_t x = 0; x < 16; x += 5) {
      EXPECT_PIXEL(sheet, x, y, first);
      EXPECT_PIXEL(sheet, 16 + x, y, second);
    }
  }
  EXPECT_EQ(atlas["frames"]["1"]["frame"], (json{{"x", 16}, {"y", 0}, {"w", 16}, {"h", 16}}));
}

// A pixel whose averaged alpha rounds to 0 is (0, 0, 0, 0), and the trim leaves it out: a bar
// of opaque texels over texels of alpha 1 in every other column, on rows 9 and 10, reduces to
// a half-covered row 4 and a row 5 of a quarter of one step of alpha.
TEST_F(ExportLayoutTest, ClearPixelsHaveNoColourAndAreTrimmed) {
  Doc.imageset.strips["bar"] =
      std::make_shared<TImageStrip>(StripOf({CellOf(32, 2, [](int32_t u, int32_t v) {
        return v == 0 ? TRgba{255, 0, 0, 255} : TRgba{90, 90, 90, u % 2 ? 0 : 1};
      })}));
  Doc.animations = {BarAnim("faint", 1, 0, 1, [](int) { return 10.0f / 32; })};
  Doc.options.frameSize = 16;
  auto [rows, rowsAtlas] = Sheet("rows");
  for (size_t i = 0; i < rows.pixels.size(); i += 4) {
    if (rows.pixels[i + 3] == 0) {
      ASSERT_EQ(std::vector<uint8_t>(&rows.pixels[i], &rows.pixels[i] + 4),
                std::vector<uint8_t>(4, 0))
          << i / 4;
    }
  }
  Doc.options.layout = TSheetKind::Packed;
  auto [packed, packedAtlas] = Sheet("packed");
  EXPECT_EQ(packedAtlas["frames"]["0"]["frame"]["h"], 1);
  EXPECT_EQ(packedAtlas["frames"]["0"]["spriteSourceSize"]["y"], 4);
}

// A frame size that is a whole multiple of the set's cell size is that zoom, with no resampling:
// the very same files as the zoom itself.
TEST_F(ExportLayoutTest, AFrameSizeOfWholeCellsIsThatZoomExactly) {
  Doc.zoom = 2;
  Sheet("zoom");
  Doc.zoom = 5;  // a frame size overrides the zoom
  Doc.options.frameSize = 64;
  Sheet("size");
  EXPECT_EQ(ReadBytes(dir.path + "/size.png"), ReadBytes(dir.path + "/zoom.png"));
  EXPECT_EQ(ReadJson(dir.path + "/size.json")["frames"],
            ReadJson(dir.path + "/zoom.json")["frames"]);
}

// With one sheet per animation each sheet is packed on its own, holding its frames only.
TEST_F(ExportLayoutTest, SplitPacksEveryAnimationsSheetOnItsOwn) {
  Doc.options.layout = TSheetKind::Packed;
  Doc.options.split = true;
  ASSERT_EQ(Export(dir.path + "/hero.png"), "");
  ASSERT_EQ(result.sheets.size(), 3u);
  for (const TWrittenSheet& sheet : result.sheets) {
    TRgbaImage png = ReadPng(sheet.png);
    json atlas = ReadJson(sheet.atlas);
    EXPECT_EQ(png.width, sheet.width);
    EXPECT_EQ(png.height, sheet.height);
    EXPECT_EQ(atlas["meta"]["size"], (json{{"w", png.width}, {"h", png.height}}));
    EXPECT_EQ(atlas["animations"].size(), 1u) << sheet.png;
    for (const auto& [key, entry] : atlas["frames"].items()) {
      EXPECT_LE(int32_t(entry["frame"]["x"]) + int32_t(entry["frame"]["w"]), png.width);
      EXPECT_LE(int32_t(entry["frame"]["y"]) + int32_t(entry["frame"]["h"]), png.height);
    }
  }
  EXPECT_EQ(ReadJson(dir.path + "/hero-walk.json")["frames"],
            ReadJson(dir.path + "/hero-walk 2.json")["frames"]);
}

// What cannot be made is refused before anything is drawn or written: an existing sheet stays
// as it was and no temporary file is left.
TEST_F(ExportLayoutTest, HostileSizesAreRefusedAndTouchNoFile) {
  const std::string path = dir.path + "/kept.png";
  dir.Write("kept.png", std::string("an older sheet"));
  struct Case {
    int32_t frameSize, maxSize, zoom;
    TSheetKind layout;
    std::string text;
  } cases[] = {
      {5000, 4096, 1, TSheetKind::Rows, "The frame size must be 8 to 4096 pixels, not 5000"},
      {-3, 4096, 1, TSheetKind::Rows, "The frame size must be 8 to 4096 pixels, not -3"},
      {0, 9000, 1, TSheetKind::Packed, "The max size must be 8 to 8192 pixels, not 9000"},
      // A max size below the frame is no refusal by itself; these trimmed frames do not fit.
      {64, 60, 1, TSheetKind::Packed,
       "The frames do not fit one sheet of 60 x 60 pixels. A smaller frame size, one sheet per "
       "animation or a larger max size would help."},
      {0, 4096, 200, TSheetKind::Packed,
       "The packed layout takes frames of 8 to 4096 pixels, and these are 6400 (the image set's "
       "cell size x zoom). A frame size in the export options would help."},
      // Every frame differs: eleven trimmed bars of 26 x 4 or more cannot share 40 x 40 pixels.
      {0, 40, 1, TSheetKind::Packed,
       "The frames do not fit one sheet of 40 x 40 pixels. A smaller frame size, one sheet per "
       "animation or a larger max size would help."},
  };
  Doc.animations.push_back(BarAnim("many", 8, 0.1f, 0.9f, [](int k) { return 0.1f * float(k); }));
  for (const Case& c : cases) {
    Doc.options.frameSize = c.frameSize;
    Doc.options.maxSize = c.maxSize;
    Doc.options.layout = c.layout;
    Doc.options.padding = 2;
    Doc.zoom = c.zoom;
    EXPECT_EQ(Export(path), c.text);
    EXPECT_EQ(Files(), std::vector<std::string>{"kept.png"}) << c.text;
    EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>({'a', 'n', ' ', 'o', 'l', 'd', 'e', 'r', ' ',
                                                     's', 'h', 'e', 'e', 't'}));
  }
}

TEST(SheetSizeWarning, SheetsBeyondWhatGpusLoadAreWarnedAbout) {
  EXPECT_EQ(SheetSizeWarning(8192, 8192), "");
  EXPECT_EQ(SheetSizeWarning(8224, 32),
            "Warning: the sheet is 8224 \u00d7 32 pixels; many GPUs load at most 8192 (phones "
            "4096). The packed layout or one sheet per animation makes it smaller.");
  EXPECT_NE(SheetSizeWarning(100, 8193), "");
}

// A rows sheet beyond 8192 pixels is still written, and says its size.
TEST_F(ExportTest, ARowsSheetWiderThanGpusLoadIsStillWritten) {
  AddToList(BarAnim("long", 257, 0, 1, [](int k) { return float(k % 30 + 1) / 32; }));
  ASSERT_EQ(Export(dir.path + "/wide.png"), "");
  ASSERT_EQ(result.sheets.size(), 1u);
  EXPECT_EQ(result.sheets[0].width, 8224);
  EXPECT_EQ(ReadPng(dir.path + "/wide.png").width, 8224);
  EXPECT_NE(SheetSizeWarning(result.sheets[0].width, result.sheets[0].height), "");
}
