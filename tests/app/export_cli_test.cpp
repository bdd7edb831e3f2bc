/*
 * Runs the export command line in-process on a small scratch root and checks its exit status, its
 * messages and the PNG it writes. Status 2 stands for wrong arguments and 1 for files that can't
 * be loaded or written. The last test repeats an export through the editor's global state and
 * compares pixels. Both paths share that state, so it is reset before each run and between the
 * two.
 */
#include "app/export_cli.h"

#include <filesystem>
#include <sstream>

#include "gtest/gtest.h"
#include "model/anim_file.h"
#include "model/controls.h"
#include "model/imageset.h"
#include "model/state.h"
#include "platform/decode.h"
#include "platform/png_writer.h"
#include "tests/support/scratch.h"

namespace {
// A root folder with an image set "default" (part "bar": a 64 x 2 strip of two cells, red
// and blue) and two animations of a horizontal bar bone.
struct ExportCliTest : testing::Test {
  TScratchDir root;
  std::ostringstream out, err;

  void SetUp() override {
    ResetState();
    TRgbaImage strip{64, 2, {}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t px[4] = {uint8_t(x < 32 ? 255 : 0), 0, uint8_t(x < 32 ? 0 : 255), 255};
        strip.pixels.insert(strip.pixels.end(), px, px + 4);
      }
    root.Write("imagesets/default/bar.png", EncodePng(strip));
    // The size byte 0x20 is 32, so the 64 pixel strip holds 2 cells. It is a literal of its own
    // because a hex escape takes in every hex digit after it, and the "ba" of "bar" would be read
    // as part of the number.
    root.Write("imagesets/default/setinfo", std::string("\x20") + "bar\nbar.png\n2\n");
    root.Write("animations/default", EncodeAnim(*BarAnim(1)));
    root.Write("animations/walk", EncodeAnim(*BarAnim(3)));
  }
  void TearDown() override { ResetState(); }

  // Builds frames that each hold one horizontal bone from x 0 to x 1. The bone moves by 1/8 per
  // frame, so 3 frames have y 0.5, 0.625 and 0.75 and can be told apart in the picture.
  static std::shared_ptr<TAnim> BarAnim(int frames) {
    auto anim = std::make_shared<TAnim>();
    for (int k = 0; k < frames; ++k) {
      auto frame = std::make_shared<TFrame>();
      frame->num = k;
      // The second joint keeps a pointer to the first. Without room for both, the second push_back
      // could move the vector's storage and leave that pointer dangling.
      frame->joints.reserve(2);
      float y = 0.5f + float(k) / 8;
      frame->joints.push_back(TJoint{0, y, 0, nullptr, frame.get(), ""});
      frame->joints.push_back(TJoint{1, y, 1, &frame->joints[0], frame.get(), "bar"});
      anim->framelist.push_back(frame);
    }
    return anim;
  }

  // Clears the global state and both streams first, so one test can run many command lines and
  // each sees only its own output.
  int Run(std::vector<std::string> args) {
    ResetState();
    out.str("");
    err.str("");
    return RunExportCli(args, out, err);
  }

  static TRgbaImage ReadPng(const std::string& path) {
    auto bytes = ReadBytes(path);
    auto image = DecodePng(bytes.data(), bytes.size());
    // A file that can't be decoded gives an empty image of width 0 rather than a crash, so callers
    // should check the size before comparing pixels.
    return image ? *image : TRgbaImage{};
  }
};
}  // namespace

TEST_F(ExportCliTest, HelpPrintsTheUsage) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.str().find("Usage: charmaker-export"), std::string::npos);
}

TEST_F(ExportCliTest, WrongArgumentsExitWithStatusTwoAndAMessage) {
  std::string output = root.path + "/x.png";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "--output FILE is required"},
      {{"--output"}, "--output needs a value"},
      {{"--zoom", "0", "--output", output}, "--zoom must be a whole number from 1 to 255, not '0'"},
      {{"--zoom", "256", "--output", output}, "not '256'"},
      {{"--zoom", "2x", "--output", output}, "not '2x'"},
      {{"--bogus", "--output", output}, "unknown option '--bogus'"},
      {{"--cell", "bar", "--output", output}, "--cell expects PART=VALUE, not 'bar'"},
      {{"--cell", "bar=-1", "--output", output}, "--cell expects a cell number for 'bar'"},
      {{"--tint", "bar=1,2", "--output", output}, "--tint expects R,G,B from 0 to 255"},
      {{"--tint", "bar=1,2,300", "--output", output}, "--tint expects R,G,B from 0 to 255"},
      {{"--root", root.path, "--cell", "tail=0", "--output", output},
       "--cell names 'tail', which the image set does not have"},
      {{"--root", root.path, "--cell", "bar=2", "--output", output},
       "--cell bar=2: the strip has cells 0 to 1"},
      {{"--root", root.path, "--tint", "tail=1,2,3", "--output", output},
       "--tint names 'tail', which the image set does not have"},
  };
  // The cases without a root fail on the arguments alone. Those with one need the image set
  // loaded, since only it tells which parts exist and that "bar" has cells 0 and 1.
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(Run(c.args), 2) << joined;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << joined << "\n" << err.str();
    EXPECT_FALSE(std::filesystem::exists(output)) << joined;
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 1) << c.message;
    // Compared whole, unlike the argument errors, so any extra line of output fails too.
    EXPECT_EQ(err.str(), c.message);
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

TEST_F(ExportCliTest, WritesTheSamePixelsAsTheEditorWithTheSameAppearance) {
  std::string cliPath = root.path + "/cli.png";
  ASSERT_EQ(Run({"--root", root.path, "--zoom", "2", "--cell", "bar=1", "--tint", "bar=0,255,128",
                 "--output", cliPath, "walk", "default"}),
            0)
      << err.str();
  EXPECT_EQ(out.str(), "Wrote " + cliPath + " (96 x 64 pixels, 2 animations)\n");

  // The same appearance set up as the editor's commands leave it.
  ResetState();
  {
    // The image set and the animations are found by relative path, so the root must be the working
    // directory while they load. The block limits this to the loading.
    TWorkingDir cwd(root.path);
    LoadImageSetFolder("imagesets/default", "default", SetSize, PartImages, PartCellCounts);
    Character = std::make_shared<TCharacter>();
    Character->bodypart["bar"] = "1";
    Character->bodypartr["bar"] = "0";
    Character->bodypartg["bar"] = "255";
    Character->bodypartb["bar"] = "128";
    for (const char* name : {"walk", "default"}) {
      // Same order as on the command line, since the two exports are compared pixel by pixel.
      auto anim = LoadAnim(name);
      AnimList.items.push_back({name, anim});
    }
  }
  Zoom = 2;
  std::string editorPath = root.path + "/editor.png";
  Character->Export(editorPath);

  TRgbaImage cli = ReadPng(cliPath), editor = ReadPng(editorPath);
  // Stops the test if the file could not be read. Two empty images would otherwise compare equal
  // below.
  ASSERT_EQ(cli.width, 96);
  EXPECT_EQ(cli.height, editor.height);
  EXPECT_EQ(cli.pixels, editor.pixels);
  // The blue cell, tinted (0, 255, 128): blue x 128/255.
  bool tinted = false;
  // Steps over 4 bytes per pixel and leaves alpha out. Cell 1 is blue, so red and green stay 0 and
  // blue gives 255 x 128/255 = 128. The red cell would turn black under this tint, so a match also
  // shows that the chosen cell was used.
  for (size_t i = 0; i < cli.pixels.size(); i += 4)
    tinted |= cli.pixels[i] == 0 && cli.pixels[i + 1] == 0 && cli.pixels[i + 2] == 128;
  EXPECT_TRUE(tinted);
}
