// The frame size, layout, max size, Godot resource and previews in character files: kept
// through a save, absent in older files, refused out of range like every other key.
#include <nlohmann/json.hpp>

#include "errors/errors.h"
#include "gtest/gtest.h"
#include "model/character_file.h"

namespace {
// Unfinished on purpose: the text stops after a comma, so each use must append the "export" member
// and the closing brace.
const std::string kHead = R"({"charmaker": 1, "imageset": "s", "animations": ["a"], )";

TCharacterFile Character(const TExportOptions& options) {
  TCharacterFile character;
  character.imageset = "/sets/knight";
  character.animations = {"/animations/run"};
  character.options = options;
  return character;
}
}  // namespace

TEST(ExportSizesFileTest, FrameSizeLayoutAndMaxSizeSurviveASave) {
  // Frame size, layout, godot, preview and png are set to something other than the defaults, so a
  // key lost on the way would read back as its default and fail the comparison.
  TExportOptions packed;
  packed.frameSize = 64;
  packed.layout = TSheetKind::Packed;
  packed.maxSize = 1024;
  packed.godot = true;
  packed.preview = TPreviewKind::Webp;
  packed.png = TPngSize::Small;
  packed.sceneSteps = true;
  // One preview field cannot hold both Webp and Gif, so Gif gets options of its own.
  TExportOptions gif;
  gif.preview = TPreviewKind::Gif;
  // The defaults go through as well: keys left out of the saved text must read back as the same
  // options.
  for (const TExportOptions& options : {packed, gif, TExportOptions{}}) {
    const std::string text = FormatCharacterFile(Character(options), "/c/hero.character");
    EXPECT_EQ(ParseCharacterFile(text, "/c/hero.character").options, options) << text;
  }
  // The round trip would also pass if writer and reader shared a wrong key or word, so the saved
  // JSON is checked by itself.
  const auto saved =
      nlohmann::json::parse(FormatCharacterFile(Character(packed), "/c/h.character"));
  EXPECT_EQ(saved["export"]["frameSize"], 64);
  EXPECT_EQ(saved["export"]["layout"], "packed");
  EXPECT_EQ(saved["export"]["maxSize"], 1024);
  EXPECT_EQ(saved["export"]["godot"], true);
  EXPECT_EQ(saved["export"]["preview"], "webp");
  EXPECT_EQ(saved["export"]["png"], "small");
  EXPECT_EQ(saved["export"]["sceneSteps"], true);
  // Automatic is the absence of a frame size.
  const auto automatic =
      nlohmann::json::parse(FormatCharacterFile(Character({}), "/c/h.character"));
  // Writing the automatic value 0 as a number would give a file that cannot be opened again, since
  // the reader refuses "frameSize": 0.
  EXPECT_FALSE(automatic["export"].contains("frameSize"));
  EXPECT_EQ(automatic["export"]["layout"], "rows");
  // Files saved before scenes existed stay as they were.
  EXPECT_FALSE(automatic["export"].contains("sceneSteps"));
}

TEST(ExportSizesFileTest, OlderFilesReadWithTheDefaults) {
  // The export object has keys for padding and atlas only. Padding must come from the text; the
  // other fields checked here have no key and must take their defaults.
  const TCharacterFile read =
      ParseCharacterFile(kHead + R"("export": {"padding": 2, "atlas": false}})", "f.character");
  EXPECT_EQ(read.options.frameSize, 0);
  EXPECT_EQ(read.options.layout, TSheetKind::Rows);
  EXPECT_EQ(read.options.maxSize, kDefaultMaxSheetSide);
  EXPECT_FALSE(read.options.godot);
  EXPECT_EQ(read.options.preview, TPreviewKind::None);
  EXPECT_EQ(read.options.png, TPngSize::Normal);
  EXPECT_EQ(read.options.padding, 2);
}

// A wrong type and a number out of range share one reason: 5000, "64" and 64.5 all give "must be a
// whole number from 8 to 4096". Switches take true or false only, so 1 is refused.
TEST(ExportSizesFileTest, OutOfRangeValuesAreRefused) {
  struct Case {
    std::string exportObject, reason;
  } cases[] = {
      {R"({"frameSize": 0})", "\"export.frameSize\" must be a whole number from 8 to 4096"},
      {R"({"frameSize": 5000})", "\"export.frameSize\" must be a whole number from 8 to 4096"},
      {R"({"frameSize": "64"})", "\"export.frameSize\" must be a whole number from 8 to 4096"},
      {R"({"frameSize": 64.5})", "\"export.frameSize\" must be a whole number from 8 to 4096"},
      {R"({"layout": "grid"})", "\"export.layout\" must be \"rows\" or \"packed\""},
      {R"({"layout": 1})", "\"export.layout\" must be \"rows\" or \"packed\""},
      {R"({"maxSize": 4})", "\"export.maxSize\" must be a whole number from 8 to 8192"},
      {R"({"maxSize": 8193})", "\"export.maxSize\" must be a whole number from 8 to 8192"},
      {R"({"godot": 1})", "\"export.godot\" must be true or false"},
      {R"({"preview": "bmp"})", "\"export.preview\" must be \"none\", \"gif\" or \"webp\""},
      {R"({"preview": true})", "\"export.preview\" must be \"none\", \"gif\" or \"webp\""},
      {R"({"png": "tiny"})", "\"export.png\" must be \"normal\" or \"small\""},
      {R"({"sceneSteps": "yes"})", "\"export.sceneSteps\" must be true or false"},
  };
  for (const Case& c : cases) {
    try {
      // The last brace closes the object that kHead opened.
      ParseCharacterFile(kHead + "\"export\": " + c.exportObject + "}", "f/hero.character");
      ADD_FAILURE() << "accepted: " << c.exportObject;
    } catch (const EMessage& e) {
      // The whole message is compared: the path must appear just as it was passed in, followed by
      // the reason, which names the key with its "export." prefix.
      EXPECT_EQ(std::string(e.what()), "Could not open character 'f/hero.character': " + c.reason)
          << c.exportObject;
    }
  }
}
