// charmaker-export's frame size, layout, max size, Godot resource and previews: options in any
// order, hostile values as wrong arguments, character files' own values, the files named, and
// the warning for sheets too wide for GPUs.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/export_cli.h"
#include "codecs/decode.h"
#include "codecs/png_writer.h"
#include "gtest/gtest.h"
#include "model/anim_file.h"
#include "model/character_file.h"
#include "tests/support/scratch.h"

using nlohmann::json;

namespace {
// A root with the image set "default" (part "bar": one 32 x 2 cell of red, cell size 32) and the
// animations "walk" (3 frames), "run" (2) and "long" (257), a bar at a new height every frame.
struct ExportCliSheetsTest : testing::Test {
  TScratchDir root;
  std::ostringstream out, err;

  void SetUp() override {
    TRgbaImage strip{32, 2, {}};
    for (int i = 0; i < 64; ++i) strip.pixels.insert(strip.pixels.end(), {255, 0, 0, 255});
    root.Write("imagesets/default/bar.png", EncodePng(strip));
    root.Write("imagesets/default/setinfo", std::string("\x20") + "bar\nbar.png\n1\n");
    root.Write("animations/walk", EncodeAnim(*BarAnim(3)));
    root.Write("animations/run", EncodeAnim(*BarAnim(2)));
    root.Write("animations/long", EncodeAnim(*BarAnim(257)));
  }

  static std::shared_ptr<TAnim> BarAnim(int frames) {
    auto anim = std::make_shared<TAnim>();
    for (int k = 0; k < frames; ++k) {
      auto frame = std::make_shared<TFrame>();
      frame->num = k;
      frame->joints.reserve(2);
      float y = float(k % 28 + 2) / 32;
      frame->joints.push_back(TJoint{0.1f, y, 0, nullptr, frame.get(), ""});
      frame->joints.push_back(TJoint{0.9f, y, 1, &frame->joints[0], frame.get(), "bar"});
      anim->framelist.push_back(frame);
    }
    return anim;
  }

  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return RunExportCli(args, out, err);
  }
  json Atlas(const std::string& name) {
    auto bytes = ReadBytes(root.path + "/" + name);
    return json::parse(bytes.begin(), bytes.end());
  }
  std::vector<std::string> Pngs() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root.path)) {
      if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    }
    return names;
  }
};
}  // namespace

TEST_F(ExportCliSheetsTest, OptionsInAnyOrderMakeTheSameSheet) {
  const std::string r = root.path;
  const std::vector<std::vector<std::string>> orders = {
      {"--root", r, "-o", r + "/a.png", "--frame-size", "16", "--layout", "packed", "--max-size",
       "128", "walk", "run"},
      {"walk", "--layout", "packed", "run", "--max-size", "128", "--root", r, "-o", r + "/b.png",
       "--frame-size", "16"},
      {"--max-size=128", "walk", "--frame-size=16", "run", "--layout=packed", "--output",
       r + "/c.png", "--root=" + r},
  };
  for (size_t i = 0; i < orders.size(); ++i) ASSERT_EQ(Run(orders[i]), 0) << i << err.str();
  const std::string wrote = out.str();
  EXPECT_EQ(wrote.rfind("Wrote " + r + "/c.png (", 0), 0u) << wrote;
  EXPECT_NE(wrote.find(" pixels, 2 animations) and " + r + "/c.json\n"), std::string::npos);
  for (const char* other : {"a", "b"}) {
    EXPECT_EQ(ReadBytes(r + "/" + other + ".png"), ReadBytes(r + "/c.png")) << other;
    EXPECT_EQ(Atlas(std::string(other) + ".json")["frames"], Atlas("c.json")["frames"]) << other;
  }
  const json atlas = Atlas("c.json");
  ASSERT_EQ(atlas["frames"].size(), 5u);
  for (const auto& [key, frame] : atlas["frames"].items()) {
    EXPECT_EQ(frame["sourceSize"], (json{{"w", 16}, {"h", 16}})) << key;
    // Over the opaque magenta no pixel is clear: frames are stored whole.
    EXPECT_FALSE(frame["trimmed"].get<bool>()) << key;
    EXPECT_EQ(frame["frame"]["w"], 16) << key;
  }
  EXPECT_LE(atlas["meta"]["size"]["w"].get<int>(), 128);
}

TEST_F(ExportCliSheetsTest, HostileSizesAreWrongArgumentsAndWriteNothing) {
  const std::string r = root.path, output = r + "/x.png";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--frame-size", "0"},
       "--frame-size: must be auto or a whole number from 8 to 4096, not '0'"},
      {{"--frame-size", "5000"},
       "--frame-size: must be auto or a whole number from 8 to 4096, not '5000'"},
      {{"--frame-size", "Auto"}, "not 'Auto'"},
      {{"--frame-size", "7"}, "not '7'"},
      {{"--frame-size", "sixty"}, "not 'sixty'"},
      {{"--max-size", "4"}, "--max-size: must be a whole number from 8 to 8192, not '4'"},
      {{"--max-size", "9000"}, "not '9000'"},
      {{"--layout", "diagonal"}, "--layout: diagonal not in {rows,packed}"},
      {{"--preview", "bmp"}, "--preview: bmp not in {none,gif,webp}"},
      {{"--png", "tiny"}, "--png: tiny not in {normal,small}"},
      {{"--preview"}, "--preview: 1 required"},
      {{"--godot=yes"}, "godot was given a disallowed flag override"},
      {{"--godot=false"}, "godot was given a disallowed flag override"},
      {{"--no-split=true"}, "was given a disallowed flag override"},
      {{"--no-atlas", "--layout", "packed"},
       "--layout packed needs the atlas (leave out --no-atlas): a packed sheet is of no use "
       "without its atlas"},
      // Without a frame size the frame is the set's cell size x zoom: 32 x 200 pixels.
      {{"--layout", "packed", "--zoom", "200"},
       "The packed layout takes frames of 8 to 4096 pixels, and these are 6400"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--root", r, "-o", output, "walk"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), 2) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_TRUE(Pngs().empty()) << c.message;
  }
}

// Only trimmed frames count against the max size. Those that cannot share it fail to export
// (status 1), naming what helps: one sheet per animation only where there are several and no
// split, and under split the animation that does not fit. A character file's own max size is
// named with its file.
TEST_F(ExportCliSheetsTest, FramesThatDoNotFitTheMaxSizeAreRefused) {
  const std::string r = root.path;
  const std::string file = root.Write("hero.character", R"({"charmaker": 1,
      "imageset": "imagesets/default", "animations": ["animations/walk"],
      "export": {"layout": "packed", "frameSize": 64, "maxSize": 32}})");
  const std::string packedWithoutAtlas = root.Write("bare.character", R"({"charmaker": 1,
      "imageset": "imagesets/default", "animations": ["animations/walk"],
      "export": {"layout": "packed", "atlas": false}})");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"--layout", "packed", "--max-size", "40", "long"},
       1,
       "The frames do not fit one sheet of 40 x 40 pixels. A smaller frame size or a larger max "
       "size would help.\n"},
      {{"--layout", "packed", "--max-size", "40", "walk", "long"},
       1,
       "The frames do not fit one sheet of 40 x 40 pixels. A smaller frame size, one sheet per "
       "animation or a larger max size would help.\n"},
      {{"--layout", "packed", "--max-size", "40", "--split", "--background", "transparent", "walk",
        "long"},
       1,
       "The frames of 'long' do not fit one sheet of 40 x 40 pixels. A smaller frame size or a "
       "larger max size would help.\n"},
      // A frame of 64 whose bar trims to 52 x 4 fits 60, and so does one of 4096 with padding.
      {{"--layout", "packed", "--frame-size", "64", "--max-size", "60", "--background",
        "transparent", "run"},
       0,
       ""},
      {{"--layout", "packed", "--frame-size", "4096", "--padding", "1", "--background",
        "transparent", "run"},
       0,
       ""},
      {{"--character", file},
       1,
       "Could not export character '" + file +
           "': \"export.maxSize\" 32: The frames do not fit one sheet of 32 x 32 pixels. A "
           "smaller frame size or a larger max size would help.\n"},
      {{"--character", packedWithoutAtlas},
       1,
       "Could not export character '" + packedWithoutAtlas +
           "': \"export.layout\" packed with \"export.atlas\" false: a packed sheet is of no "
           "use without its atlas\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--root", r, "-o", r + "/x.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), c.status) << c.message;
    EXPECT_EQ(err.str(), c.message.empty() ? "" : "charmaker-export: " + c.message);
    EXPECT_EQ(Pngs().size(), c.status == 0 ? 1u : 0u) << c.message;
    std::filesystem::remove(r + "/x.png");
  }
}

// A character file's switches and frame size can be turned back on the command line, and a
// zoom given there sets the file's frame size aside.
TEST_F(ExportCliSheetsTest, CommandLineSwitchesTurnTheFilesChoicesBack) {
  const std::string r = root.path;
  const std::string file = root.Write("hero.character", R"({"charmaker": 1,
      "imageset": "imagesets/default", "animations": ["animations/walk"],
      "export": {"split": true, "atlas": false, "godot": true, "frameSize": 16}})");
  struct Case {
    std::vector<std::string> args;
    std::string wrote;
  } cases[] = {
      {{}, "Wrote " + r + "/o-walk.png (48 x 16 pixels, 1 animation) and " + r + "/o-walk.tres\n"},
      {{"--no-split", "--atlas", "--no-godot", "--frame-size", "auto"},
       "Wrote " + r + "/o.png (96 x 32 pixels, 1 animation) and " + r + "/o.json\n"},
      {{"--zoom", "2", "--no-godot"},
       "Wrote " + r + "/o-walk.png (192 x 64 pixels, 1 animation)\n"},
      {{"--zoom", "2", "--frame-size", "8", "--split", "--no-split", "--no-godot"},
       "Wrote " + r + "/o.png (24 x 8 pixels, 1 animation)\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--character", file, "-o", r + "/o.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), 0) << err.str();
    EXPECT_EQ(out.str(), c.wrote);
  }
}

// A character file's sizes are used, and the command line overrides them.
TEST_F(ExportCliSheetsTest, CharacterFilesKeepTheirSizesUnlessOverridden) {
  TCharacterFile character;
  character.imageset = root.path + "/imagesets/default";
  character.animations = {root.path + "/animations/walk"};
  character.options.frameSize = 16;
  character.options.layout = TSheetKind::Packed;
  character.options.maxSize = 64;
  const std::string file = root.path + "/hero.character";
  WriteCharacterFile(character, file);
  ASSERT_EQ(Run({"--character", file, "-o", root.path + "/packed.png"}), 0) << err.str();
  EXPECT_EQ(Atlas("packed.json")["meta"]["frameTags"][0]["to"], 2);
  EXPECT_EQ(Atlas("packed.json")["frames"]["0"]["sourceSize"]["w"], 16);
  ASSERT_EQ(Run({"--character", file, "-o", root.path + "/rows.png", "--layout", "rows",
                 "--frame-size", "24"}),
            0)
      << err.str();
  EXPECT_EQ(out.str(), "Wrote " + root.path + "/rows.png (72 x 24 pixels, 1 animation) and " +
                           root.path + "/rows.json\n");
}

// A rows sheet wider than GPUs load is written, with a warning on the standard error stream.
TEST_F(ExportCliSheetsTest, ASheetTooWideForGpusIsWrittenWithAWarning) {
  ASSERT_EQ(Run({"--root", root.path, "-o", root.path + "/long.png", "long"}), 0);
  EXPECT_EQ(err.str(),
            "Warning: the sheet is 8224 \u00d7 32 pixels; many GPUs load at most 8192 (phones "
            "4096). The packed layout or one sheet per animation makes it smaller.\n");
  EXPECT_TRUE(std::filesystem::exists(root.path + "/long.png"));
  ASSERT_EQ(
      Run({"--root", root.path, "-o", root.path + "/packed.png", "--layout", "packed", "long"}), 0);
  EXPECT_EQ(err.str(), "");
}

// The Godot resource and the previews are named on the standard output, after their sheet.
TEST_F(ExportCliSheetsTest, GodotResourcesAndPreviewsAreWrittenAndNamed) {
  const std::string r = root.path;
  ASSERT_EQ(Run({"--preview", "webp", "--root", r, "walk", "-o", r + "/hero.png", "--godot",
                 "--split", "run", "--frame-size", "16"}),
            0)
      << err.str();
  EXPECT_EQ(out.str(), "Wrote " + r + "/hero-walk.png (48 x 16 pixels, 1 animation), " + r +
                           "/hero-walk.json and " + r + "/hero-walk.tres\n" + "Wrote " + r +
                           "/hero-walk.webp (3 frames of 16 x 16 pixels)\n" + "Wrote " + r +
                           "/hero-run.png (32 x 16 pixels, 1 animation), " + r +
                           "/hero-run.json and " + r + "/hero-run.tres\n" + "Wrote " + r +
                           "/hero-run.webp (2 frames of 16 x 16 pixels)\n");
  // --preview none overrides a character file's previews.
  TCharacterFile character;
  character.imageset = r + "/imagesets/default";
  character.animations = {r + "/animations/walk"};
  character.options.preview = TPreviewKind::Gif;
  WriteCharacterFile(character, r + "/hero.character");
  ASSERT_EQ(
      Run({"--character", r + "/hero.character", "-o", r + "/plain.png", "--preview", "none"}), 0);
  EXPECT_FALSE(std::filesystem::exists(r + "/plain-walk.gif"));
  ASSERT_EQ(Run({"--character", r + "/hero.character", "-o", r + "/gif.png"}), 0);
  EXPECT_TRUE(std::filesystem::exists(r + "/gif-walk.gif"));
}
