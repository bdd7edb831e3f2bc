/*
 * Checks the export command line from its arguments to the files, messages and exit status that
 * come out. Most tests call RunExportCli inside the test process, with string streams standing for
 * standard output and error, and then read back the PNG, JSON, scene and character files from a
 * scratch folder. Exit status 0 means success, 1 an export that failed and 2 wrong arguments. A
 * second fixture builds on the first for batches, character files and random looks. The last tests
 * start the built program as a child process instead, because they end it with a signal.
 */
#include "cli/export_cli.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "codecs/decode.h"
#include "codecs/png_writer.h"
#include "commands/context.h"
#include "commands/export.h"
#include "gtest/gtest.h"
#include "model/anim_file.h"
#include "model/character_file.h"
#include "model/imageset.h"
#include "model/look.h"
#include "tests/support/scratch.h"

namespace {
// A root folder with an image set "default" (part "bar": a 64 x 2 strip of two cells, red
// and blue) and two animations of a horizontal bar bone.
struct ExportCliTest : testing::Test {
  TScratchDir root;
  std::ostringstream out, err;

  void SetUp() override {
    TRgbaImage strip{64, 2, {}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 64; ++x) {
        // Columns 0 to 31 are opaque red and 32 to 63 opaque blue, which makes cells 0 and 1 of
        // the strip.
        uint8_t px[4] = {uint8_t(x < 32 ? 255 : 0), 0, uint8_t(x < 32 ? 0 : 255), 255};
        strip.pixels.insert(strip.pixels.end(), px, px + 4);
      }
    root.Write("imagesets/default/bar.png", EncodePng(strip));
    // The escape stands in a literal of its own because a hex escape takes in every hex digit
    // after it: in "\x20bar" it would swallow the b and the a as well.
    root.Write("imagesets/default/setinfo", std::string("\x20") + "bar\nbar.png\n2\n");
    root.Write("animations/default", EncodeAnim(*BarAnim(1)));
    root.Write("animations/walk", EncodeAnim(*BarAnim(3)));
    auto whole = EncodeAnim(*BarAnim(2));
    // Without its last three bytes the file ends in the middle of its data, which gives the load
    // failure test an animation that cannot be read to the end.
    root.Write("animations/short", std::vector<uint8_t>(whole.begin(), whole.end() - 3));
  }

  // Each frame has a root joint at the left edge and a child at the right edge, and the child
  // carries the part "bar".
  static std::shared_ptr<TAnim> BarAnim(int frames) {
    auto anim = std::make_shared<TAnim>();
    for (int k = 0; k < frames; ++k) {
      auto frame = std::make_shared<TFrame>();
      frame->num = k;
      // The second joint keeps a pointer to the first. Without the room reserved, the second
      // push_back could move the vector's storage and leave that pointer dangling.
      frame->joints.reserve(2);
      // The bar sinks by an eighth of the frame each time: 0.5, 0.625 and 0.75 for three frames,
      // so the frames of a sheet differ from each other.
      float y = 0.5f + float(k) / 8;
      frame->joints.push_back(TJoint{0, y, 0, nullptr, frame.get(), ""});
      frame->joints.push_back(TJoint{1, y, 1, &frame->joints[0], frame.get(), "bar"});
      anim->framelist.push_back(frame);
    }
    return anim;
  }

  // Both streams are emptied first, so out and err hold the text of the latest call only.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunExportCli(args, out, err);
  }

  // A file that does not decode gives an empty image, so a test that checks the size fails there
  // instead of reading pixels.
  static TRgbaImage ReadPng(const std::string& path) {
    auto bytes = ReadBytes(path);
    auto image = DecodePng(bytes.data(), bytes.size());
    return image ? *image : TRgbaImage{};
  }
};
}  // namespace

TEST_F(ExportCliTest, HelpPrintsTheUsage) {
  for (const char* help : {"--help", "-h"}) {
    // Help succeeds without --output, which every other call needs.
    EXPECT_EQ(Run({help}), 0) << help;
    for (const char* shown :
         {"Usage: charmaker-export", "-h,--help", "-o,--output FILE", "--background COLOUR",
          "--padding N", "--frame-ms N", "--split", "--no-atlas", "Exit status"}) {
      EXPECT_NE(out.str().find(shown), std::string::npos) << help << " shows " << shown;
    }
  }
}

TEST_F(ExportCliTest, WrongArgumentsExitWithStatusTwoAndAMessage) {
  std::string output = root.path + "/x.png";
  // The cases cover missing values, numbers just outside their range, forms such as "+2" and "2x",
  // and output names with a wrong extension or no stem. The last three also give a root, because
  // parts and cells can only be checked against a loaded image set: its strip has cells 0 and 1,
  // so bar=2 is the first one refused.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "--output is required"},
      {{"--output"}, "--output: 1 required TEXT missing"},
      {{"-o", output, "--zoom", "0"}, "--zoom: must be a whole number from 1 to 255, not '0'"},
      {{"-o", output, "--zoom", "256"}, "not '256'"},
      {{"-o", output, "--zoom", "2x"}, "not '2x'"},
      {{"-o", output, "--zoom", "+2"}, "not '+2'"},
      {{"-o", output, "--bogus"}, "not expected: --bogus"},
      {{"-o", output, "--cell", "bar"}, "--cell expects PART=VALUE, not 'bar'"},
      {{"-o", output, "--cell", "bar=-1"}, "--cell expects a cell number for 'bar'"},
      {{"-o", output, "--tint", "bar=1,2"}, "--tint expects R,G,B from 0 to 255"},
      {{"-o", output, "--tint", "bar=1,2,300"}, "--tint expects R,G,B from 0 to 255"},
      {{"-o", output, "--background", "pink"},
       "--background: The background must be magenta, transparent or R,G,B with each channel "
       "0 to 255, not 'pink'"},
      {{"-o", output, "--background", "1,2,256"}, "not '1,2,256'"},
      {{"-o", output, "--padding", "65"}, "--padding: must be a whole number from 0 to 64"},
      {{"-o", output, "--padding", "-1"}, "--padding: must be a whole number from 0 to 64"},
      {{"-o", output, "--frame-ms", "0"}, "--frame-ms: must be a whole number from 1 to 60000"},
      {{"-o", output, "--frame-ms", "60001"}, "not '60001'"},
      {{"-o", output, "--split=no"}, "split was given a disallowed flag override"},
      {{"-o", root.path + "/x.webp"},
       "--output must name a .png or .tscn file, not '" + root.path + "/x.webp'"},
      {{"-o", root.path + "/x"},
       "--output must name a .png or .tscn file, not '" + root.path + "/x'"},
      {{"-o", root.path + "/.png"}, "--output must name a .png or .tscn file"},
      {{"-o", root.path + "/.tscn"}, "--output must name a .png or .tscn file"},
      {{"--root", root.path, "--cell", "tail=0", "--output", output},
       "--cell names 'tail', which the image set does not have"},
      {{"--root", root.path, "--cell", "bar=2", "--output", output},
       "--cell bar=2: the strip has cells 0 to 1"},
      {{"--root", root.path, "--tint", "tail=1,2,3", "--output", output},
       "--tint names 'tail', which the image set does not have"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    // Status 2 is kept for wrong arguments. A set or an animation that cannot be loaded gives 1,
    // as LoadFailuresExitWithStatusOneAndWriteNothing checks.
    EXPECT_EQ(Run(c.args), 2) << joined;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << joined << "\n" << err.str();
    EXPECT_NE(err.str().find("Try 'charmaker-export --help'."), std::string::npos) << joined;
    EXPECT_FALSE(std::filesystem::exists(output)) << joined;
  }
}

// A scene: the scene and the strips it uses, with the options that apply; the sheet's own
// options are refused by name.
TEST_F(ExportCliTest, ASceneIsWrittenWithItsTexturesAndSheetOptionsAreRefused) {
  const std::string scene = root.path + "/out/hero.tscn";
  std::filesystem::create_directories(root.path + "/out");
  for (const char* option :
       {"--layout=packed", "--padding=2", "--background=transparent", "--preview=gif",
        "--png=small", "--split", "--no-split", "--godot", "--atlas", "--max-size=512"}) {
    EXPECT_EQ(Run({"--root", root.path, option, "--output", scene}), 2) << option;
    // Cuts the value off: "--layout=packed" becomes "--layout". A switch has no '=', so find gives
    // npos and substr keeps the whole name.
    const std::string name = std::string(option).substr(0, std::string(option).find('='));
    // --no-split is the other form of --split, and the message names the option by its positive
    // form.
    const std::string named = name == "--no-split" ? "--split" : name;
    EXPECT_NE(err.str().find(named + " shapes sprite sheets and does not apply to a Godot scene"),
              std::string::npos)
        << err.str();
  }
  EXPECT_FALSE(std::filesystem::exists(scene));
  // Options after the animations, as before them.
  ASSERT_EQ(Run({"--root", root.path, "--output", scene, "walk", "--cell", "bar=1", "--tint",
                 "bar=255,0,0", "--zoom", "2", "--frame-ms", "50", "--scene-steps"}),
            0)
      << err.str();
  // The textures go into a folder beside the scene, named after it without the extension.
  EXPECT_EQ(out.str(),
            "Wrote " + scene + " (1 animation) and 1 texture in " + root.path + "/out/hero\n");
  const std::string text = [&] {
    auto bytes = ReadBytes(scene);
    return std::string(bytes.begin(), bytes.end());
  }();
  // Each text shows one option at work: cell 1 becomes frame 1, the tint 255,0,0 becomes the
  // colour 1, 0, 0, and three frames of 50 ms make a length of 0.15 seconds. --scene-steps shows
  // as update mode 1.
  for (const char* expected :
       {"path=\"hero/bar.png\"", "frame = 1\n", "self_modulate = Color(1, 0, 0, 1)",
        "length = 0.15\n", "\"update\": 1,", "&\"walk\": SubResource"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // The strip as the set holds it: both cells, side by side.
  EXPECT_EQ(ReadPng(root.path + "/out/hero/bar.png").width, 64);
}

// Each option reaches the export: the files written, the sheet's size, a corner pixel and
// the atlas's frame duration show it. An option given twice takes its last value.
TEST_F(ExportCliTest, ExportOptionsShapeTheFilesWritten) {
  // Every sheet size follows from 32-pixel cells, with walk's three frames in one row and
  // default's one frame in the next: 3 * 32 = 96 by 2 * 32 = 64. A padding of 3 adds 3 to each
  // frame and 3 once at the edge: 3 + 3 * 35 = 108 by 3 + 2 * 35 = 73. The padding stays clear
  // even over an opaque background, so that case expects a corner of 0, 0, 0, 0.
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> files;  // in the output folder
    int width, height;               // of the first PNG
    std::vector<uint8_t> corner;     // its top-left pixel
    int duration;                    // of frame "0" in the first atlas, 0 when none
  } cases[] = {
      {{}, {"out.json", "out.png"}, 96, 64, {255, 0, 255, 255}, 100},
      {{"--padding", "3", "--frame-ms", "40", "--background", "1,2,3"},
       {"out.json", "out.png"},
       3 + 3 * 35,
       3 + 2 * 35,
       {0, 0, 0, 0},
       40},
      {{"--background", "transparent", "--zoom", "3", "--zoom", "2"},
       {"out.json", "out.png"},
       192,
       128,
       {0, 0, 0, 0},
       100},
      {{"--background", "0,10,20"}, {"out.json", "out.png"}, 96, 64, {0, 10, 20, 255}, 100},
      {{"--no-atlas"}, {"out.png"}, 96, 64, {255, 0, 255, 255}, 0},
      {{"--split"},
       {"out-default.json", "out-default.png", "out-walk.json", "out-walk.png"},
       96,
       32,
       {255, 0, 255, 255},
       100},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.options) joined += a + " ";
    // Each case gets a folder of its own, so the listing below holds nothing from the case before.
    TScratchDir folder;
    std::vector<std::string> args = {"--root", root.path, "-o", folder.path + "/out.png"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"walk", "default"});
    ASSERT_EQ(Run(args), 0) << joined << err.str();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
      files.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, and the expected names are sorted.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files) << joined;
    // Only the split case writes four files. Of its two sheets walk's is checked, which has three
    // frames and so a width of 96.
    const std::string png = folder.path + "/" + (c.files.size() == 4 ? "out-walk.png" : "out.png");
    TRgbaImage sheet = ReadPng(png);
    EXPECT_EQ(sheet.width, c.width) << joined;
    EXPECT_EQ(sheet.height, c.height) << joined;
    // An unreadable sheet has no pixels. Its size has already failed the checks above, and this
    // keeps the corner from being read past the end.
    if (sheet.pixels.size() >= 4) {
      EXPECT_EQ(std::vector<uint8_t>(sheet.pixels.begin(), sheet.pixels.begin() + 4), c.corner)
          << joined;
    }
    if (c.duration) {
      // Drops the four characters of ".png" to reach the atlas, which has the same stem.
      auto bytes = ReadBytes(png.substr(0, png.size() - 4) + ".json");
      auto atlas = nlohmann::json::parse(bytes.begin(), bytes.end());
      EXPECT_EQ(atlas["frames"]["0"]["duration"], c.duration) << joined;
    }
  }
}

TEST_F(ExportCliTest, LoadFailuresExitWithStatusOneAndWriteNothing) {
  std::string output = root.path + "/x.png";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--root", root.path, "--imageset", "nope", "--output", output},
       "charmaker-export: Image set not found 'nope'!\n"},
      {{"--root", root.path, "--output", output, "run"},
       "charmaker-export: Could not find animation file 'run'!\n"},
      {{"--root", root.path, "--output", root.path + "/missing/x.png"},
       "charmaker-export: Cannot write file '" + root.path +
           "/missing/x.png': No such file or directory\n"},
      {{"--root", root.path, "--output", output, "walk", "short"},
       "charmaker-export: Error reading from stream\n" + root.path + "/animations/short\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 1) << c.message;
    // The whole text is compared, so a second message or a usage hint would fail here too.
    EXPECT_EQ(err.str(), c.message);
    EXPECT_FALSE(std::filesystem::exists(output));
    // The atlas is looked for as well as the sheet, since a failure must not leave one of the pair
    // behind.
    EXPECT_FALSE(std::filesystem::exists(root.path + "/x.json"));
  }
  // A read-only atlas already there is refused, and nothing is written or changed.
  const std::string atlas = root.Write("ro.json", std::string("kept"));
  // Owner read is the only permission left, so opening the file for writing fails. This holds for
  // an ordinary user; root is not stopped by file permissions.
  std::filesystem::permissions(atlas, std::filesystem::perms::owner_read);
  EXPECT_EQ(Run({"--root", root.path, "--output", root.path + "/ro.png"}), 1);
  EXPECT_EQ(err.str(), "charmaker-export: Cannot write file '" + atlas + "': Permission denied\n");
  // The sheet itself could have been written. It must be missing all the same, so the atlas has to
  // be found unwritable before the sheet is put in place.
  EXPECT_FALSE(std::filesystem::exists(root.path + "/ro.png"));
  EXPECT_EQ(ReadBytes(atlas), std::vector<uint8_t>({'k', 'e', 'p', 't'}));
}

TEST_F(ExportCliTest, WritesTheSamePixelsAsTheEditorWithTheSameAppearance) {
  std::string cliPath = root.path + "/cli.png";
  ASSERT_EQ(Run({"--root", root.path, "--zoom", "2", "--cell", "bar=1", "--tint", "bar=0,255,128",
                 "--output", cliPath, "walk", "default"}),
            0)
      << err.str();
  EXPECT_EQ(out.str(), "Wrote " + cliPath + " (192 x 128 pixels, 2 animations) and " + root.path +
                           "/cli.json\n");

  // The same look set up in the editor's document, exported as the editor exports.
  TContext window;
  TDocument& doc = window.editor.doc;
  {
    // The names below are relative, so they are looked up from the scratch root while this block
    // runs.
    TWorkingDir cwd(root.path);
    doc.imageset = LoadImageSetFolder("imagesets/default", "default");
    doc.look = DefaultLook(doc.imageset);
    // Replaces the default look of bar with what --cell bar=1 and --tint bar=0,255,128 ask for on
    // the command line.
    doc.look["bar"] = TPartLook{1, 0, 255, 128};
    // The order must match the command line's, because each animation is a row of the sheet.
    for (const char* name : {"walk", "default"}) doc.animations.push_back(LoadAnim(name));
  }
  doc.zoom = 2;
  std::string editorPath = root.path + "/editor.png";
  ExportSheet(window, editorPath);

  TRgbaImage cli = ReadPng(cliPath), editor = ReadPng(editorPath);
  // Checked against a fixed number, 3 frames * 32 * zoom 2, and as an assertion: two sheets that
  // both failed to decode would otherwise compare as equal.
  ASSERT_EQ(cli.width, 192);
  EXPECT_EQ(cli.height, editor.height);
  EXPECT_EQ(cli.pixels, editor.pixels);
  // The blue cell, tinted (0, 255, 128): blue x 128/255.
  bool tinted = false;
  // Steps over the sheet one RGBA pixel at a time. Full blue 255 * 128 / 255 gives 128, while red
  // and green are 0 in the cell and stay 0 under any tint.
  for (size_t i = 0; i < cli.pixels.size(); i += 4)
    tinted |= cli.pixels[i] == 0 && cli.pixels[i + 1] == 0 && cli.pixels[i + 2] == 128;
  EXPECT_TRUE(tinted);
}

namespace {
struct ExportBatchTest : ExportCliTest {
  TExportHost host{false};

  // Same as Run, except that it hands over the fixture's host.
  int RunBatch(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunExportCli(args, out, err, host);
  }

  // The file lies in the root, and its relative paths are looked up from its own folder. Cell and
  // red tint are the only differences between the characters, so a mix-up between jobs would show
  // in the pixels.
  std::string WriteCharacter(const std::string& name, int cell, int red) {
    return root.Write(name + ".character",
                      R"({"charmaker": 1, "imageset": "imagesets/default", "zoom": 2,
                          "animations": ["animations/walk", "animations/default"],
                          "parts": {"bar": {"cell": )" +
                          std::to_string(cell) + R"(, "tint": [)" + std::to_string(red) +
                          R"(, 255, 255]}}, "export": {"padding": 1}})");
  }
};
}  // namespace

TEST_F(ExportBatchTest, ABatchWritesWhatOneCallPerFileWritesAndReportsFailuresWithTheirFile) {
  // The broken file stands third, so that a good job follows it and must still be carried out.
  std::vector<std::string> files = {WriteCharacter("red", 0, 255), WriteCharacter("blue", 1, 90),
                                    root.Write("broken.character", "{"),
                                    WriteCharacter("dim", 1, 10)};
  // One failed job makes the status of the whole batch 1, although the other three succeed.
  ASSERT_EQ(RunBatch({"--output-dir", root.path + "/out", "--jobs", "2", files[0], files[1],
                      files[2], files[3]}),
            1);
  EXPECT_NE(err.str().find("charmaker-export: " + files[2] + ": Could not open character '" +
                           files[2] + "': it is not JSON text"),
            std::string::npos)
      << err.str();
  // Whichever job ends first, the jobs report in the order of their files.
  const std::string said = out.str();
  const size_t red = said.find("/out/red.png"), blue = said.find("/out/blue.png"),
               dim = said.find("/out/dim.png");
  // A name that is not found gives npos, the largest value. For red or blue that breaks the order
  // by itself; dim comes last and needs its own check.
  EXPECT_TRUE(red < blue && blue < dim && dim != std::string::npos) << said;
  for (std::string name : {"red", "blue", "dim"}) {
    SCOPED_TRACE(name);
    std::string single = root.path + "/" + name + "-single.png";
    // Exports the same character alone, to be compared with what the batch wrote for it.
    ASSERT_EQ(Run({"--character", root.path + "/" + name + ".character", "-o", single}), 0)
        << err.str();
    TRgbaImage batch = ReadPng(root.path + "/out/" + name + ".png");
    EXPECT_EQ(batch.width, 1 + 3 * 65);  // padding 1, three frames of 32 x zoom 2
    EXPECT_TRUE(batch.pixels == ReadPng(single).pixels);
    EXPECT_TRUE(std::filesystem::exists(root.path + "/out/" + name + ".json"));
  }
  // The command line overrides the file.
  ASSERT_EQ(Run({"--character", files[0], "--root", root.path, "--zoom", "1", "--padding", "0",
                 "-o", root.path + "/z.png", "default"}),
            0);
  // One frame of 32 at zoom 1 without padding. The animation named on the command line also
  // replaces the file's list: with walk still in it, the sheet would be 96 wide.
  EXPECT_EQ(ReadPng(root.path + "/z.png").width, 32);
}

// Two characters of a batch that would write the same file are refused before any is written,
// a split sheet of one meeting the sheet of another among them.
TEST_F(ExportBatchTest, CharactersWritingTheSameFileAreRefused) {
  // The files lie one folder below the root, hence the "../" in their paths.
  auto character = [&](const std::string& name, const std::string& options) {
    return root.Write(name, R"({"charmaker": 1, "imageset": "../imagesets/default",
                               "animations": ["../animations/walk"], "export": {)" +
                                options + "}}");
  };
  // An empty clash means the pair may be exported together. In the first case the split sheet of
  // hero for walk is hero-walk.png, which is also the plain sheet of hero-walk. In the second,
  // hero's preview is hero-walk.gif and the other character writes hero-walk-walk.png, so they do
  // not meet. In the third, two files of the same name in different folders share one output
  // folder.
  struct Case {
    std::vector<std::string> files;
    std::string clash;
  } cases[] = {
      {{character("A1/hero.character", R"("split": true)"),
        character("B1/hero-walk.character", "")},
       "/bd/hero-walk.png"},
      {{character("A2/hero.character", R"("preview": "gif")"),
        character("B2/hero-walk-walk.character", "")},
       ""},
      {{character("A3/hero.character", ""), character("B3/hero.character", "")}, "/bd/hero.png"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--output-dir", root.path + "/bd"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    const int status = RunBatch(args);
    if (c.clash.empty()) {
      EXPECT_EQ(status, 0) << err.str();
    } else {
      // A clash counts as a wrong argument, hence 2 and not the 1 of a failed job.
      EXPECT_EQ(status, 2) << c.clash;
      EXPECT_NE(err.str().find("two character files would both write " + root.path + c.clash),
                std::string::npos)
          << err.str();
      // Not even the output folder has been made, so the names are compared before anything is
      // written.
      EXPECT_FALSE(std::filesystem::exists(root.path + "/bd")) << c.clash;
    }
    // The next case must start without the folder, or the check that it was not made would find
    // this one.
    std::filesystem::remove_all(root.path + "/bd");
  }
}

TEST_F(ExportBatchTest, RandomLooksAreTheSameForTheSameSeed) {
  std::vector<std::string> args = {"--tint", "bar=1,2,3", "--root", root.path, "--random",
                                   "6",      "--seed",    "42",     "walk"};
  std::vector<std::string> first = args, second = args;
  // The two calls differ only in their output folder, so any difference between the files would
  // come from the random numbers.
  first.insert(first.begin(), {"--output-dir", root.path + "/one"});
  second.insert(second.begin(), {"--output-dir", root.path + "/two"});
  ASSERT_EQ(RunBatch(first), 0) << err.str();
  ASSERT_EQ(RunBatch(second), 0) << err.str();
  std::set<int> cells;
  for (int k = 1; k <= 6; ++k) {
    std::string name = "random-" + std::to_string(k);
    TCharacterFile look = ReadCharacterFile(root.path + "/one/" + name + ".character");
    // A tint given on the command line holds for every random look; the cell is still picked at
    // random.
    EXPECT_EQ(look.parts.at("bar").red, 1);
    cells.insert(look.parts.at("bar").cell);
    // Character file and sheet are both compared, so the look and its drawing are the same for the
    // same seed.
    EXPECT_TRUE(ReadBytes(root.path + "/one/" + name + ".character") ==
                ReadBytes(root.path + "/two/" + name + ".character"));
    EXPECT_TRUE(ReadPng(root.path + "/one/" + name + ".png").pixels ==
                ReadPng(root.path + "/two/" + name + ".png").pixels);
  }
  EXPECT_EQ(cells, (std::set<int>{0, 1}));  // both cells turn up in six looks
  // The stream of numbers is fixed on every machine.
  uint64_t state = 42;
  // A different first number would mean that every seed now gives other looks than before.
  EXPECT_EQ(NextRandom(state), 0xBDD732262FEB6E95ull);
}

TEST_F(ExportBatchTest, RandomLooksFollowTheSetsRulesAndTheContactSheetShowsThemInOrder) {
  // The rule lets bar take one of two whole colours. It also names a part that the set lacks,
  // which must be reported and skipped without stopping the batch.
  root.Write("imagesets/default/looks.json",
             R"({"palettes": {"paint": ["#102030", "#a0b0c0"]},
                 "tints": [{"parts": ["bar", "ghost"], "palette": "paint"}]})");
  const std::string sheet = root.path + "/crowd.png";
  ASSERT_EQ(RunBatch({"--output-dir", root.path + "/c", "--root", root.path, "--random", "12",
                      "--seed", "5", "--contact-sheet", sheet, "default"}),
            0)
      << err.str();
  // The warning comes once for the batch, not once for each of the twelve looks.
  EXPECT_EQ(err.str(), "charmaker-export: " + root.path +
                           "/imagesets/default/looks.json: the image set has no part 'ghost'; "
                           "skipped\n");
  const TRgbaImage crowd = ReadPng(sheet);
  ASSERT_EQ(crowd.width, 10 * 32);  // ten to a row, no padding, the set's 32-pixel cells
  // Twelve looks fill one row of ten and put two in a second row.
  ASSERT_EQ(crowd.height, 2 * 32);
  std::set<int> reds;
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    // With twelve looks the numbers take two digits: random-01 to random-12. The batch of six
    // above had random-1.
    const std::string name =
        k < 10 ? "random-0" + std::to_string(k) : "random-" + std::to_string(k);
    const TPartLook bar =
        ReadCharacterFile(root.path + "/c/" + name + ".character").parts.at("bar");
    // The colour is taken whole from the palette; a mix such as 0x10 with 0xb0 is refused.
    EXPECT_TRUE((bar.red == 0x10 && bar.green == 0x20 && bar.blue == 0x30) ||
                (bar.red == 0xa0 && bar.green == 0xb0 && bar.blue == 0xc0));
    reds.insert(bar.red);
    // The bar lies on rows 15 and 16 of its cell: the strip's red or blue cell, tinted.
    const uint8_t* p = &crowd.pixels[(size_t(((k - 1) / 10) * 32 + 16) * size_t(crowd.width) +
                                      size_t(((k - 1) % 10) * 32 + 16)) *
                                     4];
    // The tint multiplies the cell's colour. Cell 0 is pure red and keeps only the tint's red,
    // cell 1 is pure blue and keeps only its blue, and green is 0 in both.
    const uint8_t red = bar.cell == 0 ? bar.red : 0, blue = bar.cell == 1 ? bar.blue : 0;
    EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{red, 0, blue, 255}));
  }
  // Both palette colours have to turn up among the twelve looks, so the pick is not stuck on one.
  EXPECT_EQ(reds.size(), 2u);

  // A broken rules file is said once; the looks then follow no rules.
  root.Write("imagesets/default/looks.json", "{");
  ASSERT_EQ(
      RunBatch({"--output-dir", root.path + "/d", "--root", root.path, "--random", "3", "default"}),
      0)
      << err.str();
  const std::string said = err.str();
  // rfind from position 0 can only match at the start, so this asks whether the text begins with
  // the message.
  EXPECT_EQ(said.rfind("charmaker-export: Could not read look rules '" + root.path +
                           "/imagesets/default/looks.json': it is not JSON text",
                       0),
            0u)
      << said;
  EXPECT_NE(said.find("; random looks pick every part on its own\n"), std::string::npos);
  // A single line break shows that three looks gave one message.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
}

namespace {
// The temporary files that process pid holds in folder: unnamed ones (open, with no name yet)
// seen through its descriptors, each once however many descriptors it has, and named ones in
// the folder's listing.
size_t TemporariesIn(pid_t pid, const std::string& folder) {
  // The calls below report through this code instead of throwing, as the folder may not exist yet
  // and the process may end at any moment. A folder that cannot be resolved counts as holding no
  // files.
  std::error_code error;
  // The links under /proc hold resolved paths, so the folder must be resolved too before they can
  // be compared.
  const std::string real = std::filesystem::canonical(folder, error).string();
  if (error) return 0;
  // A set, because several descriptors of one file have the same link target and must count once.
  std::set<std::string> found;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
    const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
    // Linux shows an open file without a name as its folder, "/#", a number and " (deleted)". A
    // descriptor closed since the listing sets error and is passed over.
    if (!error && target.rfind(real + "/#", 0) == 0 && target.ends_with(" (deleted)"))
      found.insert(target);
  }
  for (const auto& entry : std::filesystem::directory_iterator(real, error))
    if (entry.path().filename().string().rfind(".charmaker-export-", 0) == 0)
      found.insert(entry.path().string());
  return found.size();
}
}  // namespace

// An export ended by SIGINT, SIGTERM or SIGHUP leaves nothing in the output folder and ends
// by that signal, so that the shell reports 128 + N. The signal comes once the export holds a
// temporary file, so that it is under way.
TEST(ExportSignalsTest, AnInterruptedExportLeavesNothingBehind) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    // A new folder for each signal, so that the final listing shows only what this export left.
    TScratchDir dir;
    const std::string output = dir.path + "/s.png";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Large frames, previews and five animations give the export enough work to be still running
      // when the signal comes. The argument list must end in a null of pointer type, hence the
      // cast.
      execl(CHARMAKER_EXPORT, CHARMAKER_EXPORT, "--root", CHARMAKER_DATA_DIR, "--frame-size",
            "1024", "--godot", "--preview", "webp", "-o", output.c_str(), "default", "idle", "run",
            "jump", "wave", (char*)nullptr);
      // Reached only if execl fails. _exit ends the child at once, without running the exit
      // handlers or flushing the buffers it copied from the test process.
      _exit(127);
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (TemporariesIn(child, dir.path) == 0 && std::chrono::steady_clock::now() < giveUp) {
      // With WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended. An
      // export that ends this early fails the test, since there would be nothing left to
      // interrupt.
      ASSERT_NE(waitpid(child, nullptr, WNOHANG), child) << "the export ended before it began";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(child, signal);
    int status = 0;
    // Waits for the end without a time limit and collects the child, so the folder is listed only
    // after the process is gone.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // True only if the signal itself ended the process. Cleaning up and then calling exit(128 + N)
    // would look alike in a shell but fail here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
      left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{});
  }
}

// A batch ended by a signal while its exports run on two threads: whichever thread the signal
// lands on, no temporary file is left, and it ends by that signal. The signal comes once both
// exports have made their temporary files (each its sheet, atlas and two previews, made before
// any frame is drawn), so that both are under way.
TEST(ExportSignalsTest, AnInterruptedBatchLeavesNoTemporaryFile) {
  TScratchDir dir;
  std::vector<std::string> files;
  const std::string data = CHARMAKER_DATA_DIR;
  for (const char* name : {"a", "b"}) {
    // The paths in the character file are absolute, because relative ones would be looked up from
    // the scratch folder that holds it.
    files.push_back(dir.Write(std::string(name) + ".character",
                              R"({"charmaker": 1, "imageset": ")" + data +
                                  R"(/imagesets/default", "animations": [")" + data +
                                  R"(/animations/default", ")" + data + R"(/animations/run"]})"));
  }
  const std::string out = dir.path + "/out";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(CHARMAKER_EXPORT, CHARMAKER_EXPORT, "--frame-size", "1024", "--preview", "webp", "--jobs",
          "2", "--output-dir", out.c_str(), files[0].c_str(), files[1].c_str(), (char*)nullptr);
    _exit(127);
  }
  constexpr size_t kBothUnderWay = 2 * 4;
  size_t seen = 0;
  int status = 0;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The output folder is made by the batch itself; until it exists the count is 0 and the loop
  // goes on waiting.
  while ((seen = TemporariesIn(child, out)) < kBothUnderWay) {
    ASSERT_NE(waitpid(child, &status, WNOHANG), child)
        << "the batch ended (status " << status << ") before both exports were seen under way ("
        << seen << " of " << kBothUnderWay << " temporary files)";
    // After a minute the child is killed with SIGKILL, which it cannot catch, and collected before
    // FAIL leaves the test, so that no process outlives it.
    if (std::chrono::steady_clock::now() >= giveUp) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      FAIL() << "the two exports never held their temporary files at once (" << seen << " of "
             << kBothUnderWay << " seen)";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(child, SIGINT);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  for (const auto& entry : std::filesystem::directory_iterator(out)) {
    // Only names with the prefix of temporary files are refused. Unlike the single export above,
    // other files in the folder do not fail the test.
    EXPECT_EQ(entry.path().filename().string().rfind(".charmaker-export-", 0), std::string::npos)
        << entry.path();
  }
}
