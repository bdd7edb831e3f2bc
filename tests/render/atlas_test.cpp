/*
 * Exports small animations to PNG sheets and reads the files back, checking that the JSON atlas
 * and the pixels tell the same story. Each export case fills the animation list, puts its options
 * in Doc, calls Export and only then opens the files or looks at result. Export gives back an
 * error text, so an empty string means success and is asserted before any file is read. Two
 * helpers are also checked directly, against tables of inputs and expected outputs: DistinctNames
 * and AtlasPathFor.
 */
#include "render/atlas.h"

#include "tests/render/export_fixture.h"

using namespace export_fixture;
using nlohmann::json;

// Animations of 3, 0 and 5 frames with padding 2: frames "0".."7", each rectangle the cell
// where the PNG shows that frame; the frameless animation has no row and no animation.
TEST_F(ExportTest, AtlasDescribesEveryFrameWhereThePngHoldsIt) {
  AddToList(BarAnim("walk", 3, 0, 1, RowPerFrame));
  // Placed between the two others so that a row or frame number wrongly spent on it would shift
  // "run".
  AddToList(std::make_shared<TAnim>(TAnim{{}, "still", ""}));
  AddToList(BarAnim("run", 5, 0, 1, RowPerFrame));
  TExportOptions options;
  options.padding = 2;
  options.frameMs = 80;
  options.background = TBackground::Transparent;
  const std::string path = dir.path + "/sheet.png";
  Doc.options = options;
  ASSERT_EQ(Export(path), "");
  TRgbaImage sheet = ReadPng(path);
  json atlas = ReadJson(dir.path + "/sheet.json");

  ASSERT_EQ(atlas["frames"].size(), 8u);
  int64_t index = 0;
  // The json object iterates its keys in string order, which matches number order only while they
  // have one digit: with eleven frames "10" would come before "2".
  for (const auto& [key, frame] : atlas["frames"].items()) {
    // Frame 4, for example, is k = 1 of row 1, so its rectangle starts at x = 36, y = 36. Both
    // values must be taken before index is incremented below.
    const int64_t row = index < 3 ? 0 : 1, k = index < 3 ? index : index - 3;
    SCOPED_TRACE("frame " + key);
    EXPECT_EQ(key, std::to_string(index++));
    const json& rect = frame["frame"];
    // Cells repeat every 34 pixels: 32 of frame and 2 of padding, after a leading 2.
    EXPECT_EQ(rect, json({{"x", 2 + 34 * k}, {"y", 2 + 34 * row}, {"w", 32}, {"h", 32}}));
    // The frame's bar inside the rectangle, transparent padding just outside it.
    const int64_t x = rect["x"], y = rect["y"], bar = (k + 1) * 4;
    // Each frame's bar lies 4 pixels lower than the last, covering rows bar - 1 and bar, so a
    // frame in the wrong cell fails here.
    EXPECT_PIXEL(sheet, x, y + bar, kRed);
    EXPECT_PIXEL(sheet, x + 31, y + bar - 1, kRed);
    EXPECT_PIXEL(sheet, x - 1, y + bar, kClear);
    EXPECT_PIXEL(sheet, x + 32, y + bar, kClear);
    EXPECT_EQ(frame["rotated"], false);
    EXPECT_EQ(frame["trimmed"], false);
    EXPECT_EQ(frame["spriteSourceSize"], json({{"x", 0}, {"y", 0}, {"w", 32}, {"h", 32}}));
    EXPECT_EQ(frame["sourceSize"], json({{"w", 32}, {"h", 32}}));
    // Json numbers compare by value, so 80.0 would pass the equality check alone.
    EXPECT_TRUE(frame["duration"].is_number_integer());
    EXPECT_EQ(frame["duration"], 80);
  }
  EXPECT_EQ(atlas["animations"],
            json({{"walk", {"0", "1", "2"}}, {"run", {"3", "4", "5", "6", "7"}}}));
  const json& meta = atlas["meta"];
  EXPECT_EQ(meta["app"], "charmaker");
  EXPECT_TRUE(meta["version"].is_string() && !meta["version"].get<std::string>().empty());
  EXPECT_EQ(meta["image"], "sheet.png");
  EXPECT_EQ(meta["format"], "RGBA8888");
  EXPECT_EQ(meta["size"], json({{"w", sheet.width}, {"h", sheet.height}}));
  // Two rows, 70 pixels, though three animations were listed.
  EXPECT_EQ(sheet.height, 2 + 2 * 34);
  EXPECT_EQ(meta["scale"], "1");
  // Both ends are inclusive and count across the whole sheet, not within a row.
  EXPECT_EQ(meta["frameTags"],
            json::parse(R"([{"name": "walk", "from": 0, "to": 2, "direction": "forward"},
                            {"name": "run", "from": 3, "to": 7, "direction": "forward"}])"));
}

TEST_F(ExportTest, AnimationsOfTheSameNameGetNumbers) {
  for (int i = 0; i < 3; ++i) AddToList(BarAnim("walk", 1, 0, 1, RowPerFrame));
  ASSERT_EQ(Export(dir.path + "/same.png"), "");
  json atlas = ReadJson(dir.path + "/same.json");
  EXPECT_EQ(atlas["animations"], json({{"walk", {"0"}}, {"walk 2", {"1"}}, {"walk 3", {"2"}}}));
  std::vector<std::string> tags;
  // The tags are an array and so show the list's order, which the animations object cannot.
  for (const json& tag : atlas["meta"]["frameTags"]) tags.push_back(tag["name"]);
  EXPECT_EQ(tags, (std::vector<std::string>{"walk", "walk 2", "walk 3"}));

  struct Case {
    // Entry i of distinct is the name expected for entry i of names. In the first case the second
    // "run" becomes "run 3", because "run 2" is already a name in the list.
    std::vector<std::string> names, distinct;
  } cases[] = {
      {{"run", "run 2", "run"}, {"run", "run 2", "run 3"}},
      {{"a", "b", "a", "b", "a"}, {"a", "b", "a 2", "b 2", "a 3"}},
      {{"", ""}, {"", " 2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DistinctNames(c.names), c.distinct) << c.names[0];
}

// One pair per animation with frames, each a one-row sheet of its own frames.
TEST_F(ExportTest, SplitWritesOnePairPerAnimation) {
  AddToList(BarAnim("walk", 3, 0, 1, RowPerFrame));
  AddToList(std::make_shared<TAnim>(TAnim{{}, "still", ""}));
  AddToList(BarAnim("walk", 2, 0, 1, RowPerFrame));
  AddToList(BarAnim("sub/jump", 1, 0, 1, RowPerFrame));
  TExportOptions options;
  options.split = true;
  Doc.options = options;
  // The upper-case extension is dropped from the base name, and the files written end in ".png".
  ASSERT_EQ(Export(dir.path + "/hero.PNG"), "");

  EXPECT_EQ(Files(),
            (std::vector<std::string>{"hero-sub_jump.json", "hero-sub_jump.png", "hero-walk 2.json",
                                      "hero-walk 2.png", "hero-walk.json", "hero-walk.png"}));
  const std::string d = dir.path + "/hero-";
  std::vector<std::string> written;
  // The result keeps the list's order, PNG before atlas, whereas Files() above is in name order,
  // where "walk 2." precedes "walk." because a space sorts before a dot.
  for (const TWrittenSheet& sheet : result.sheets) {
    written.push_back(sheet.png);
    written.push_back(sheet.atlas);
  }
  EXPECT_EQ(written,
            (std::vector<std::string>{d + "walk.png", d + "walk.json", d + "walk 2.png",
                                      d + "walk 2.json", d + "sub_jump.png", d + "sub_jump.json"}));
  struct Case {
    std::string name;
    int frames;
    std::string animation;  // inside the files: the name as the list shows it
  } cases[] = {{"walk", 3, "walk"}, {"walk 2", 2, "walk 2"}, {"sub_jump", 1, "sub/jump"}};
  for (const Case& c : cases) {
    TRgbaImage sheet = ReadPng(d + c.name + ".png");
    EXPECT_EQ(sheet.width, 32 * c.frames) << c.name;
    EXPECT_EQ(sheet.height, 32) << c.name;
    // The middle of the last frame's bar: for "walk", x = 80 and y = 12.
    EXPECT_PIXEL(sheet, 32 * c.frames - 16, 4 * c.frames, kRed) << c.name;
    json atlas = ReadJson(d + c.name + ".json");
    EXPECT_EQ(atlas["meta"]["image"], "hero-" + c.name + ".png");
    EXPECT_EQ(atlas["frames"].size(), size_t(c.frames)) << c.name;
    EXPECT_EQ(atlas["meta"]["frameTags"][0]["name"], c.animation);
  }
}

TEST_F(ExportTest, WithoutTheAtlasOnlyThePngIsWritten) {
  AddToList(BarAnim("walk", 2, 0, 1, RowPerFrame));
  TExportOptions options;
  options.atlas = false;
  Doc.options = options;
  ASSERT_EQ(Export(dir.path + "/bare.png"), "");
  EXPECT_EQ(Files(), (std::vector<std::string>{"bare.png"}));
  ASSERT_EQ(result.sheets.size(), 1u);
  EXPECT_EQ(result.sheets[0].atlas, "");
}

// The extension matches in any letter case. Any other ending is kept and ".json" added, so a PNG
// named "hero.json" does not share its path with its atlas.
TEST(AtlasPathTest, ReplacesAPngExtensionOrAppends) {
  struct Case {
    std::string png, atlas;
  } cases[] = {{"out/hero.png", "out/hero.json"},
               {"hero.PnG", "hero.json"},
               {"hero", "hero.json"},
               {"hero.json", "hero.json.json"},
               {".png", ".json"}};
  for (const Case& c : cases) EXPECT_EQ(AtlasPathFor(c.png), c.atlas) << c.png;
}
