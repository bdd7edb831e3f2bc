#include "render/export.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "gtest/gtest.h"
#include "model/controls.h"
#include "model/state.h"
#include "platform/decode.h"
#include "platform/dialogs.h"
#include "platform/draw.h"
#include "tests/support/scratch.h"

namespace {
constexpr uint8_t kRed[4] = {255, 0, 0, 255};
constexpr uint8_t kMagenta[4] = {255, 0, 255, 255};
constexpr uint8_t kClear[4] = {0, 0, 0, 0};

// A one-cell strip, 32 x 2 pixels of opaque red: at SetSize 32 and Zoom 1 a bone one cell
// long draws it unscaled, a 2-pixel line centred on the bone.
std::shared_ptr<TImageStrip> RedBar() {
  auto strip = std::make_shared<TImageStrip>();
  strip->cellwidth = 32;
  strip->cellheight = 2;
  strip->serial = NextImageSerial();
  TRgbaImage cell{32, 2, {}};
  for (int i = 0; i < 64; ++i) cell.pixels.insert(cell.pixels.end(), kRed, kRed + 4);
  strip->cells.push_back(cell);
  return strip;
}

// An animation whose frame k holds one horizontal bone "bar" at height rowOf(k) cell units.
std::shared_ptr<TAnim> BarAnim(const std::string& name, int frames, float x0, float x1,
                               float (*rowOf)(int)) {
  auto anim = std::make_shared<TAnim>();
  anim->name = name;
  for (int k = 0; k < frames; ++k) {
    auto frame = std::make_shared<TFrame>();
    frame->num = k;
    frame->joints.reserve(2);
    frame->joints.push_back(TJoint{x0, rowOf(k), 0, nullptr, frame.get(), ""});
    frame->joints.push_back(TJoint{x1, rowOf(k), 1, &frame->joints[0], frame.get(), "bar"});
    anim->framelist.push_back(frame);
  }
  return anim;
}

float RowPerFrame(int k) { return float(k + 1) / 8; }

struct TShown {
  std::string text;
  bool serious;
};

struct ExportTest : testing::Test {
  TScratchDir dir;
  std::vector<TShown> shown;
  void SetUp() override {
    ResetState();
    UseSilentDialogs();
    Dialogs.notify = [this](const std::string& text, bool serious) {
      shown.push_back({text, serious});
    };
    SetSize = 32;
    PartImages["bar"] = RedBar();
    PartCellCounts["bar"] = "1";
    Character = std::make_shared<TCharacter>();
  }
  void TearDown() override {
    ResetState();
    UseSilentDialogs();
  }
  void AddToList(const std::shared_ptr<TAnim>& anim) { AnimList.items.push_back({anim->name, anim}); }
  static const uint8_t* Pixel(const TRgbaImage& image, int x, int y) {
    return &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
  }
  static TRgbaImage ReadPng(const std::string& path) {
    auto bytes = ReadBytes(path);
    auto image = DecodePng(bytes.data(), bytes.size());
    EXPECT_TRUE(image) << path;
    return image ? *image : TRgbaImage{};
  }
  // The PNG's chunk types in file order.
  static std::vector<std::string> Chunks(const std::vector<uint8_t>& png) {
    std::vector<std::string> types;
    for (size_t at = 8; at + 8 <= png.size();) {
      uint32_t length = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 |
                        uint32_t(png[at + 2]) << 8 | png[at + 3];
      types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
      at += 12 + length;
    }
    return types;
  }
  std::vector<std::string> LeftoverTemporaries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path)) {
      if (entry.path().filename().string().rfind(".charmaker-export", 0) == 0) {
        names.push_back(entry.path().string());
      }
    }
    return names;
  }
};

#define EXPECT_PIXEL(image, x, y, rgba)                                     \
  EXPECT_EQ(std::vector<uint8_t>(Pixel(image, x, y), Pixel(image, x, y) + 4), \
            std::vector<uint8_t>(rgba, rgba + 4))                             \
      << "pixel (" << (x) << ", " << (y) << ")"
}  // namespace

TEST_F(ExportTest, SheetHasOneRowPerListItemAndOneCellPerFrame) {
  AddToList(BarAnim("three", 3, 0, 1, RowPerFrame));
  AddToList(BarAnim("five", 5, 0, 1, RowPerFrame));
  AnimList.selected = 1;  // the selection has no special place
  std::string path = dir.path + "/sheet.png";
  Character->Export(path);

  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Export successful.");
  EXPECT_FALSE(shown[0].serious);
  EXPECT_TRUE(Saved);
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
  Character->Export(path);
  auto png = ReadBytes(path);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(Chunks(png), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // IHDR: width, height, bit depth 8, colour type 6 (RGBA), compression, filter, interlace 0.
  EXPECT_EQ(std::vector<uint8_t>(png.begin() + 16, png.begin() + 29),
            (std::vector<uint8_t>{0, 0, 0, 32, 0, 0, 0, 32, 8, 6, 0, 0, 0}));
  TRgbaImage sheet = ReadPng(path);
  for (size_t i = 3; i < sheet.pixels.size(); i += 4) ASSERT_EQ(sheet.pixels[i], 255) << i;
}

TEST_F(ExportTest, ZoomTwoCellsHoldTheMiddleOfTheZoomedPicture) {
  // Bone from (0.75, 0.75) to (1, 0.75): at Zoom 2 the origin moves by -16, -16 against the
  // read-back square, the bone is 16 px long and its line runs along the cell's bottom edge.
  AddToList(BarAnim("zoomed", 1, 0.75f, 1, [](int) { return 0.75f; }));
  Zoom = 2;
  std::string path = dir.path + "/zoom.png";
  Character->Export(path);
  TRgbaImage sheet = ReadPng(path);
  ASSERT_EQ(sheet.width, 32);
  EXPECT_PIXEL(sheet, 16, 7, kRed);
  EXPECT_PIXEL(sheet, 9, 7, kRed);
  EXPECT_PIXEL(sheet, 22, 7, kRed);
  EXPECT_PIXEL(sheet, 16, 8, kMagenta);
  EXPECT_PIXEL(sheet, 16, 5, kMagenta);
  EXPECT_PIXEL(sheet, 6, 7, kMagenta);
  EXPECT_PIXEL(sheet, 26, 7, kMagenta);
}

TEST_F(ExportTest, LeavesTheUserWhereTheyWere) {
  auto first = BarAnim("first", 4, 0, 1, RowPerFrame);
  AddToList(first);
  AddToList(BarAnim("second", 2, 0, 1, RowPerFrame));
  CurrentAnim = first;
  SetFrame(2);
  auto frameBefore = CurrentFrame;
  TSurface* targetBefore = Target();
  Character->Export(dir.path + "/sheet.png");
  EXPECT_EQ(CurrentAnim, first);
  EXPECT_EQ(CurrentFrame, frameBefore);
  EXPECT_EQ(Target(), targetBefore);
}

TEST_F(ExportTest, CancelledProgressLeavesNoFileAndChangesNothing) {
  AddToList(BarAnim("long", 6, 0, 1, RowPerFrame));
  Saved = false;
  Dialogs.progress = [](int64_t done, int64_t) { return done < 3; };
  std::string path = dir.path + "/cancelled.png";
  Character->Export(path);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(LeftoverTemporaries().empty());
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(Saved);
}

TEST_F(ExportTest, FailuresSayWhyAndDamageNothing) {
  AddToList(BarAnim("one", 1, 0, 1, RowPerFrame));
  std::string existing = dir.Write("keep/existing.png", std::string("precious bytes"));
  dir.Write("plainfile", std::string("x"));
  std::string base = dir.path;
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
      {"write error while encoding", existing,
       [] {
         // The file size limit makes the encoder's writes fail as a full disk would.
         signal(SIGXFSZ, SIG_IGN);
         rlimit limit{64, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       "Cannot write file '" + existing + "': File too large"},
      {"nothing to export", existing, [] { SetSize = 0; },
       "Nothing to export: the image set's cell size is 0."},
      {"no frames at all", existing,
       [] {
         SetSize = 32;
         AnimList.items = {{"empty", std::make_shared<TAnim>()}};
       },
       "Nothing to export: no animation in the list has a frame."},
  };
  for (Case& c : cases) {
    shown.clear();
    Saved = false;
    c.arrange();
    Character->Export(c.path);
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &unlimited);
    ASSERT_EQ(shown.size(), 1u) << c.what;
    EXPECT_EQ(shown[0].text, c.message) << c.what;
    EXPECT_TRUE(shown[0].serious) << c.what;
    EXPECT_FALSE(Saved) << c.what;
    auto kept = ReadBytes(existing);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "precious bytes") << c.what;
    EXPECT_TRUE(LeftoverTemporaries().empty()) << c.what;
  }
}
