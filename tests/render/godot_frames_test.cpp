/*
 * Builds small sheet descriptions by hand, turns each into resource text with GodotSpriteFrames,
 * and judges that text in two independent ways. Golden files pin the exact bytes, while
 * SpriteFramesProblems parses the text and compares its meaning with the same TSheetInfo. The
 * checker is itself tested by damaging good text one edit at a time. The remaining tests cover odd
 * names, an empty sheet and durations that must be refused.
 */
#include "render/godot_frames.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "gtest/gtest.h"
#include "tests/render/godot_reader.h"

namespace {
// An untrimmed square frame: both offsets are 0 and the checker expects its AtlasTexture to have
// no margin at all.
TSheetFrame Cell(int32_t x, int32_t y, int32_t side) {
  return TSheetFrame{{x, y, side, side}, 0, 0, false};
}

// The rect is what is stored in the sheet; left and top say where that piece sits inside the full
// square frame.
TSheetFrame Trimmed(TSheetRect rect, int32_t left, int32_t top) {
  return TSheetFrame{rect, left, top, true};
}

// Rows of 3, 0 and 2 frames of 32 pixels; the empty row keeps its place in the sheet.
TSheetInfo RowsSheet() {
  // After the image name come width, height, frame side and milliseconds per frame, so 100 here
  // means a speed of 10.
  TSheetInfo info{"walk.png", 96, 96, 32, 100, {}};
  info.animations = {{"walk", {Cell(0, 0, 32), Cell(32, 0, 32), Cell(64, 0, 32)}},
                     {"idle", {}},
                     {"run 2", {Cell(0, 64, 32), Cell(32, 64, 32)}}};
  return info;
}

// Trimmed frames packed without gaps; equal frames stored once, also across animations; a
// frame that could not be trimmed; names that need escapes or are not ASCII.
TSheetInfo PackedSheet() {
  // With a frame side of 32, a gives the margin (6, 4, 32 - 20, 32 - 18) = (6, 4, 12, 14). The
  // piece c ends exactly at the frame's corner: 27 + 5 = 32 and 25 + 7 = 32.
  const TSheetFrame a = Trimmed({0, 0, 20, 18}, 6, 4), b = Trimmed({20, 0, 12, 30}, 10, 1),
                    full = Cell(32, 0, 32), c = Trimmed({0, 18, 5, 7}, 27, 25);
  TSheetInfo info{"hero packed.png", 64, 32, 32, 30, {}};
  // Eight frames are shown but only a, b, full and c differ, so load_steps is 4 atlases + 1
  // texture + 1 = 6.
  info.animations = {{"jump", {a, b, a, full}},
                     {"land \"hard\" \\ now", {b, c, c}},
                     {"saut \xC3\xA9t\xC3\xA9", {full}}};
  return info;
}

// One animation in a sheet of its own, one row.
TSheetInfo SplitSheet() {
  TSheetInfo info{"hero_wave.png", 192, 48, 48, 125, {}};
  info.animations = {
      {"wave", {Cell(0, 0, 48), Cell(48, 0, 48), Cell(96, 0, 48), Cell(144, 0, 48)}}};
  return info;
}

// Binary mode keeps line ends as stored, since the golden comparison is byte for byte.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(CHARMAKER_FIXTURES_DIR) + "/godot/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Joined(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& p : problems) text += p + "\n";
  return text;
}

// Changes the first match only, and throws when there is none, so a broken-file case cannot
// silently test unchanged text.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("no " + from + " in the text");
  return text.replace(at, from.size(), to);
}
}  // namespace

TEST(GodotSpriteFrames, MatchesTheGoldenFilesAndDescribesTheSheet) {
  struct Case {
    const char* golden;
    TSheetInfo info;
  } cases[] = {
      {"rows.tres", RowsSheet()}, {"packed.tres", PackedSheet()}, {"split.tres", SplitSheet()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    const std::string text = GodotSpriteFrames(c.info);
    EXPECT_EQ(text, Fixture(c.golden));
    EXPECT_EQ(Joined(SpriteFramesProblems(text, c.info)), "");
  }
}

// The check above is only worth something if it notices a broken file.
TEST(GodotSpriteFrames, TheReaderNoticesBrokenResources) {
  const TSheetInfo info = PackedSheet();
  const std::string good = GodotSpriteFrames(info);
  struct Case {
    const char *from, *to;
  } cases[] = {
      {"load_steps=6", "load_steps=5"},
      {"\"texture\": SubResource(\"AtlasTexture_2\")",
       "\"texture\": SubResource(\"AtlasTexture_9\")"},
      {"atlas = ExtResource(\"1_sheet\")", "atlas = ExtResource(\"2_sheet\")"},
      {"region = Rect2(20, 0, 12, 30)", "region = Rect2(20, 4, 12, 30)"},
      {"margin = Rect2(6, 4, 12, 14)", "margin = Rect2(6, 4, 12, 13)"},
      {"&\"jump\"", "&\"Jump\""},
      {"\"speed\": 33.333333333333336", "\"speed\": 33.3"},
      {"}, {\n\"duration\"",
       "}, {\n\"duration\": 1.0,\n\"texture\": SubResource(\"AtlasTexture_1\")\n}, "
       "{\n\"duration\""},
      {"path=\"hero packed.png\"", "path=\"res://hero packed.png\""},
      {"[resource]", "[resource"},
  };
  // The undamaged text must give no problems; otherwise the cases below would pass without their
  // edit being noticed.
  ASSERT_EQ(Joined(SpriteFramesProblems(good, info)), "");
  for (const Case& c : cases)
    EXPECT_NE(Joined(SpriteFramesProblems(Replaced(good, c.from, c.to), info)), "") << c.to;
}

TEST(GodotSpriteFrames, NamesAreEscapedAndAlwaysValidUtf8) {
  TSheetInfo info{"a\"b.png", 32, 32, 32, 7, {}};
  // The last two bytes start a three-byte UTF-8 sequence that is never finished; each becomes its
  // own U+FFFD, as the lone \xFF does.
  info.animations = {{"tab\there\nnew \x01 bad\xFF end \xE2\x82", {Cell(0, 0, 32)}}, {"", {}}};
  const std::string text = GodotSpriteFrames(info);
  EXPECT_NE(text.find("path=\"a\\\"b.png\""), std::string::npos) << text;
  EXPECT_NE(text.find("&\"tab\\there\\nnew \\u0001 bad\xEF\xBF\xBD end \xEF\xBF\xBD\xEF\xBF\xBD\""),
            std::string::npos)
      << text;
  // Read back, the name is the given one with U+FFFD for each byte that is not UTF-8.
  info.animations[0].name = "tab\there\nnew \x01 bad\xEF\xBF\xBD end \xEF\xBF\xBD\xEF\xBF\xBD";
  EXPECT_EQ(Joined(SpriteFramesProblems(text, info)), "");
  EXPECT_NE(text.find("\"speed\": 142.85714285714286\n"), std::string::npos);
}

TEST(GodotSpriteFrames, ASheetWithoutAnimationsAndBadDurations) {
  TSheetInfo info{"empty.png", 1, 1, 32, 100, {}};
  // Even with nothing to show, the texture is declared, so load_steps is 1 + 1 = 2.
  EXPECT_EQ(GodotSpriteFrames(info),
            "[gd_resource type=\"SpriteFrames\" load_steps=2 format=3]\n\n"
            "[ext_resource type=\"Texture2D\" path=\"empty.png\" id=\"1_sheet\"]\n\n"
            "[resource]\nanimations = []\n");
  EXPECT_EQ(Joined(SpriteFramesProblems(GodotSpriteFrames(info), info)), "");
  // The speed is 1000 / frameMs, which has no usable value for zero or a negative duration.
  for (int32_t ms : {0, -100}) {
    info.frameMs = ms;
    EXPECT_THROW(GodotSpriteFrames(info), std::invalid_argument) << ms;
  }
}
