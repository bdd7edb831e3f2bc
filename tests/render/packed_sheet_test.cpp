// Packed sheets: trimmed frames, identical frames stored once, and an atlas from which a game
// puts every frame back where it belongs, pixel for pixel.
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "errors/errors.h"
#include "gtest/gtest.h"
#include "render/atlas.h"
#include "render/packed_sheet.h"

using nlohmann::json;

namespace {
using TPixel = std::array<uint8_t, 4>;
constexpr TPixel kClear = {0, 0, 0, 0};
constexpr TPixel kMagenta = {255, 0, 255, 255};

// A side x side frame of background with the pixels paint answers a colour for.
TRgbaImage Frame(int32_t side, TPixel background,
                 const std::function<std::optional<TPixel>(int32_t x, int32_t y)>& paint) {
  TRgbaImage frame{side, side, {}};
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      const TPixel p = paint(x, y).value_or(background);
      frame.pixels.insert(frame.pixels.end(), p.begin(), p.end());
    }
  }
  return frame;
}

// A box of colour from (x0, y0) to (x1, y1) inclusive.
TRgbaImage Box(int32_t side, TPixel background, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
               TPixel colour) {
  return Frame(side, background, [=](int32_t x, int32_t y) -> std::optional<TPixel> {
    if (x < x0 || x > x1 || y < y0 || y > y1) return std::nullopt;
    return colour;
  });
}

// The full frame a game draws from the sheet: transparent, with the frame's rectangle of the
// sheet laid at its place in the frame.
TRgbaImage PutBack(const TPackedSheet& sheet, const TSheetFrame& frame) {
  const int32_t side = sheet.info.frameSide;
  TRgbaImage full{side, side, std::vector<uint8_t>(size_t(side) * side * 4, 0)};
  const size_t rowBytes = size_t(frame.rect.w) * 4;
  for (int32_t y = 0; y < frame.rect.h; ++y) {
    const size_t from = (size_t(frame.rect.y + y) * sheet.pixels.width + frame.rect.x) * 4;
    const size_t to = (size_t(frame.top + y) * side + frame.left) * 4;
    std::copy_n(&sheet.pixels.pixels[from], rowBytes, &full.pixels[to]);
  }
  return full;
}

void ExpectRefused(const std::function<void()>& act, const std::string& text) {
  try {
    act();
    ADD_FAILURE() << "not refused: " << text;
  } catch (const EMessage& e) {
    EXPECT_EQ(std::string(e.what()), text);
  }
}

std::string DoesNotFit(int side) {
  return "The frames do not fit one sheet of " + std::to_string(side) + " x " +
         std::to_string(side) +
         " pixels. A smaller frame size, one sheet per animation or a larger max size would help.";
}
}  // namespace

TEST(PackedSheet, FramesPutBackFromTheAtlasEqualTheFullFrames) {
  const int32_t side = 16;
  const TRgbaImage square = Box(side, kClear, 3, 4, 8, 9, {200, 40, 10, 255});
  // A faint diagonal of partial alpha, down to the frame's last row and column.
  const TRgbaImage diagonal =
      Frame(side, kClear, [](int32_t x, int32_t y) -> std::optional<TPixel> {
        if (x != y || x < 5) return std::nullopt;
        return TPixel{uint8_t(x * 15), 90, 255, uint8_t(x * 10)};
      });
  const TRgbaImage empty = Box(side, kClear, 0, 0, -1, -1, kClear);
  const TRgbaImage corner = Box(side, kClear, 15, 15, 15, 15, {1, 2, 3, 4});
  // Each pixel's colour differs but alpha is 0: not the background's bytes, so kept.
  const TRgbaImage invisible = Box(side, kClear, 0, 2, 15, 2, {9, 9, 9, 0});
  struct TAdded {
    int32_t animation;
    const TRgbaImage* frame;
  } added[] = {{0, &square}, {0, &diagonal}, {0, &square},   {2, &empty},
               {2, &corner}, {2, &square},   {2, &invisible}};

  TFrameStore store = NewFrameStore(side, 3, 256);
  for (const TAdded& a : added) AddFrame(store, a.animation, *a.frame, kClear);
  const TPackedSheet sheet = PackFrames(store, {"walk", "idle", "walk"}, 70);

  const TSheetInfo& info = sheet.info;
  EXPECT_EQ(info.image, "");
  EXPECT_EQ(info.frameSide, side);
  EXPECT_EQ(info.frameMs, 70);
  EXPECT_EQ(sheet.pixels.width, info.width);
  EXPECT_EQ(sheet.pixels.height, info.height);
  ASSERT_EQ(info.animations.size(), 3u);
  EXPECT_EQ(info.animations[0].name, "walk");
  EXPECT_EQ(info.animations[1].name, "idle");
  EXPECT_EQ(info.animations[1].frames.size(), 0u);
  EXPECT_EQ(info.animations[2].name, "walk 2");
  std::vector<TSheetFrame> frames = info.animations[0].frames;
  frames.insert(frames.end(), info.animations[2].frames.begin(), info.animations[2].frames.end());
  ASSERT_EQ(frames.size(), std::size(added));
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_TRUE(frames[i].trimmed) << i;
    EXPECT_EQ(PutBack(sheet, frames[i]).pixels, added[i].frame->pixels) << "frame " << i;
  }
  // Trimmed to the pixels that differ; an empty frame is one pixel at the corner.
  EXPECT_EQ((std::array{frames[0].left, frames[0].top, frames[0].rect.w, frames[0].rect.h}),
            (std::array{3, 4, 6, 6}));
  EXPECT_EQ((std::array{frames[1].left, frames[1].top, frames[1].rect.w, frames[1].rect.h}),
            (std::array{5, 5, 11, 11}));
  EXPECT_EQ((std::array{frames[3].left, frames[3].top, frames[3].rect.w, frames[3].rect.h}),
            (std::array{0, 0, 1, 1}));
  EXPECT_EQ((std::array{frames[6].left, frames[6].top, frames[6].rect.w, frames[6].rect.h}),
            (std::array{0, 2, 16, 1}));
  // The square, three times, is stored once; every other frame has a rectangle of its own.
  EXPECT_EQ(store.trimmed.size(), 5u);
  EXPECT_EQ(frames[2], frames[0]);
  EXPECT_EQ(frames[5], frames[0]);
  for (size_t i : {1, 3, 4, 6}) EXPECT_NE(frames[i].rect, frames[0].rect) << i;
  // Nothing but the frames: the padding and the space left over are transparent.
  int64_t opaque = 0;
  for (size_t i = 3; i < sheet.pixels.pixels.size(); i += 4) opaque += sheet.pixels.pixels[i] > 0;
  EXPECT_EQ(opaque, 36 + 11 + 1 + 0);  // the square, the diagonal, the corner, the invisible row

  json atlas = json::parse(AtlasJson(info));
  ASSERT_EQ(atlas["frames"].size(), 7u);
  const TSheetRect& r = frames[0].rect;
  EXPECT_EQ(atlas["frames"]["0"],
            json({{"frame", {{"x", r.x}, {"y", r.y}, {"w", 6}, {"h", 6}}},
                  {"rotated", false},
                  {"trimmed", true},
                  {"spriteSourceSize", {{"x", 3}, {"y", 4}, {"w", 6}, {"h", 6}}},
                  {"sourceSize", {{"w", 16}, {"h", 16}}},
                  {"duration", 70}}));
  EXPECT_EQ(atlas["frames"]["5"]["frame"], atlas["frames"]["0"]["frame"]);
  EXPECT_EQ(atlas["frames"]["3"]["spriteSourceSize"],
            json({{"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}}));
  EXPECT_EQ(atlas["animations"],
            json({{"walk", {"0", "1", "2"}}, {"walk 2", {"3", "4", "5", "6"}}}));
  EXPECT_EQ(atlas["meta"]["size"], json({{"w", info.width}, {"h", info.height}}));
  EXPECT_EQ(atlas["meta"]["frameTags"],
            json::parse(R"([{"name": "walk", "from": 0, "to": 2, "direction": "forward"},
                            {"name": "walk 2", "from": 3, "to": 6, "direction": "forward"}])"));
}

// Over an opaque background the frame keeps only the part that differs from it, background
// pixels inside that part included.
TEST(PackedSheet, TrimsToWhatDiffersFromAnOpaqueBackground) {
  const TRgbaImage ring = Frame(12, kMagenta, [](int32_t x, int32_t y) -> std::optional<TPixel> {
    const bool edge = x == 2 || x == 6 || y == 4 || y == 9;
    if (x < 2 || x > 6 || y < 4 || y > 9 || !edge) return std::nullopt;
    return TPixel{0, 0, 0, 255};
  });
  TFrameStore store = NewFrameStore(12, 0, 64);
  AddFrame(store, 0, ring, kMagenta);
  AddFrame(store, 0, Box(12, kMagenta, 0, 0, -1, -1, kClear), kMagenta);
  const TPackedSheet sheet = PackFrames(store, {"spin"}, 100);
  const std::vector<TSheetFrame>& frames = sheet.info.animations[0].frames;
  EXPECT_EQ((std::array{frames[0].left, frames[0].top, frames[0].rect.w, frames[0].rect.h}),
            (std::array{2, 4, 5, 6}));
  const TRgbaImage back = PutBack(sheet, frames[0]);
  const TRgbaImage expected = Frame(12, kClear, [&](int32_t x, int32_t y) -> std::optional<TPixel> {
    if (x < 2 || x > 6 || y < 4 || y > 9) return std::nullopt;
    const uint8_t* p = &ring.pixels[size_t(y * 12 + x) * 4];
    return TPixel{p[0], p[1], p[2], p[3]};
  });
  EXPECT_EQ(back.pixels, expected.pixels);
  // All background: its one magenta corner pixel.
  EXPECT_EQ((std::array{frames[1].left, frames[1].top, frames[1].rect.w, frames[1].rect.h}),
            (std::array{0, 0, 1, 1}));
  EXPECT_EQ(PutBack(sheet, frames[1]).pixels[3], 255);
  EXPECT_EQ(BackgroundPixel(TExportOptions{}), kMagenta);
}

TEST(PackedSheet, RefusesWhatCannotFitBeforeMemoryGrows) {
  ExpectRefused([] { NewFrameStore(0, 0, 4096); },
                "The frame size must be 8 to 4096 pixels, not 0.");
  ExpectRefused([] { NewFrameStore(4097, 0, 4096); },
                "The frame size must be 8 to 4096 pixels, not 4097.");
  ExpectRefused([] { NewFrameStore(16, -1, 4096); }, "The padding must be 0 to 64 pixels, not -1.");
  ExpectRefused([] { NewFrameStore(16, 0, 0); }, "The max size must be 1 to 8192 pixels, not 0.");
  ExpectRefused([] { NewFrameStore(16, 0, 9000); },
                "The max size must be 1 to 8192 pixels, not 9000.");
  // Padding on both sides leaves no pixel for a frame.
  ExpectRefused([] { NewFrameStore(16, 10, 20); }, DoesNotFit(20));

  // Frames larger than the max size are fine as long as what they draw fits; a frame whose
  // drawing is larger is refused as it is added, and the store keeps what it had.
  TFrameStore small = NewFrameStore(64, 2, 32);
  AddFrame(small, 0, Box(64, kClear, 10, 10, 37, 37, kMagenta), kClear);
  ExpectRefused([&] { AddFrame(small, 0, Box(64, kClear, 10, 10, 38, 20, kMagenta), kClear); },
                DoesNotFit(32));
  EXPECT_EQ(small.frames.size(), 1u);
  EXPECT_EQ(PackFrames(small, {"a"}, 100).info.width, 32);

  // More distinct pixels than the sheet has: refused as the frame that overflows is added.
  TFrameStore full = NewFrameStore(16, 0, 20);
  AddFrame(full, 0, Box(16, kClear, 0, 0, 15, 15, kMagenta), kClear);
  AddFrame(full, 0, Box(16, kClear, 0, 0, 15, 15, kMagenta), kClear);  // the same: no area
  ExpectRefused(
      [&] {
        AddFrame(full, 1, Box(16, kClear, 0, 0, 15, 15, {1, 1, 1, 1}), kClear);
      },
      DoesNotFit(20));
  EXPECT_EQ(full.trimmed.size(), 1u);
  EXPECT_EQ(full.frames.size(), 2u);

  // Room enough in area, but no way to lay two 13-pixel squares in 24 x 24.
  TFrameStore awkward = NewFrameStore(16, 0, 24);
  AddFrame(awkward, 0, Box(16, kClear, 0, 0, 12, 12, kMagenta), kClear);
  AddFrame(awkward, 0, Box(16, kClear, 1, 1, 13, 13, kMagenta), kClear);
  ExpectRefused([&] { PackFrames(awkward, {"a"}, 100); }, DoesNotFit(24));

  ExpectRefused([] { PackFrames(NewFrameStore(16, 0, 64), {"a"}, 100); },
                "Nothing to export: no animation in the list has a frame.");
  TFrameStore wrong = NewFrameStore(16, 0, 64);
  EXPECT_THROW(AddFrame(wrong, 0, Box(15, kClear, 0, 0, 1, 1, kMagenta), kClear),
               std::invalid_argument);
}
