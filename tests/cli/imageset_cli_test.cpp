// charmaker-imageset as a pipeline runs it: the exit status, what it prints and what it
// writes, for good and wrong command lines.
#include <filesystem>
#include <sstream>

#include "cli/imageset_cli.h"
#include "gtest/gtest.h"
#include "model/imageset.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {
// Holds both streams as strings taken after the run, so a test can check the output and the error
// text apart from each other.
struct TRun {
  int status;
  std::string out, err;
};
// Calls the tool's entry function in this process with fresh string streams, so nothing printed by
// one run reaches the next. The arguments start at the subcommand, with no program name in front.
TRun RunTool(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunImageSetCli(args, out, err);
  return {status, out.str(), err.str()};
}

// googletest builds a new fixture for each test, so each starts from its own copy of the data
// folder. Imports write into that copy and leave CHARMAKER_DATA_DIR as it was.
struct ImageSetCliTest : testing::Test {
  TScratchDir root;
  std::string drawing;
  void SetUp() override {
    // Without the recursive option only the files directly in the folder would be copied, and
    // subfolders such as imagesets would be missing.
    fs::copy(CHARMAKER_DATA_DIR, root.path + "/data", fs::copy_options::recursive);
    drawing = root.path + "/pixel.ora";
  }
  std::string Root() const { return root.path + "/data"; }
};
}  // namespace

TEST_F(ImageSetCliTest, TemplateThenImportMakesASetThatLoads) {
  TRun made =
      RunTool({"template", "--root", Root(), "--imageset", "pixel", "-o", drawing, "--scale", "2"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, "Wrote " + drawing +
                          ": 144 × 144 pixels, image set pixel in pose tpose:0 at scale 2\n");
  // Options before and after the drawing; the template says its scale itself.
  TRun imported = RunTool({"import", "--root", Root(), drawing, "--name", "mine"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The drawing was made at scale 2 and the import is given no scale, yet the cell size has to
  // come out as 36 and not 72.
  EXPECT_NE(
      imported.out.find("Wrote image set mine (cell size 36) in " + Root() + "/imagesets/mine\n"),
      std::string::npos);
  EXPECT_NE(imported.out.find("head: 4 cells of 12 × "), std::string::npos) << imported.out;
  // The guide layer is the template's own, not a layer the artist left out.
  EXPECT_EQ(imported.out.find("Note:"), std::string::npos) << imported.out;
  // Reading the folder back with the model's loader checks the files themselves, where the lines
  // above check only what was printed.
  TImageSet set = LoadImageSetFolder(Root() + "/imagesets/mine", "mine");
  EXPECT_EQ(set.size, 36);
  EXPECT_EQ(set.strips.size(), 8u);
}

TEST_F(ImageSetCliTest, WrongUseExitsTwoAndFailuresExitOneWritingNothing) {
  // No --scale here, so the drawing is at scale 1; the table's --scale 5 case relies on that
  // disagreement.
  ASSERT_EQ(RunTool({"template", "--root", Root(), "--imageset", "pixel", "-o", drawing}).status,
            0);
  ASSERT_EQ(RunTool({"import", drawing, "--name", "taken", "--root", Root()}).status, 0);
  // Kept to show at the end that the refused import changed nothing. The set has to exist before
  // the table runs, as its second case expects the name to be in use.
  const auto before = ReadBytes(Root() + "/imagesets/taken/setinfo");
  // Status 2 stands for a command line that is refused as given, 1 for one that is well formed but
  // fails on a missing file, a missing image set or a drawing that disagrees.
  struct TCase {
    std::vector<std::string> args;
    int status;
    std::string err;  // the start of the first line
  } cases[] = {
      {{}, 2, "charmaker-imageset: A subcommand is required"},
      {{"import", drawing, "--name", "taken", "--root", Root()},
       2,
       "charmaker-imageset: image set 'taken' exists in " + Root() +
           "/imagesets; give --replace to replace it"},
      {{"import", drawing, "--name", "a/b", "--root", Root()},
       2,
       "charmaker-imageset: --name must be one folder name (not blank, not starting with '.', "
       "without '/' or control characters), not 'a/b'"},
      {{"import", drawing, "--name", "..", "--root", Root()}, 2, "charmaker-imageset: --name"},
      {{"import", drawing, "--name", ".hidden", "--root", Root()}, 2, "charmaker-imageset: --name"},
      {{"import", drawing, "--name", " ", "--root", Root()}, 2, "charmaker-imageset: --name"},
      {{"import", drawing, "--name", "a\nb", "--root", Root()},
       2,
       "charmaker-imageset: --name must be one folder name (not blank, not starting with '.', "
       "without '/' or control characters), not 'a\\x0ab'"},
      {{"import", drawing, "--root", Root()}, 2, "charmaker-imageset: --name is required"},
      {{"import", drawing, "--name", "x", "--scale", "9", "--root", Root()},
       2,
       "charmaker-imageset: --scale: must be a whole number from 1 to 8, not '9'"},
      {{"import", drawing, "--name", "x", "--cell-size", "0", "--root", Root()},
       2,
       "charmaker-imageset: --cell-size: must be a whole number from 1 to 255"},
      {{"template", "--root", Root(), "-o", root.path + "/t.png"},
       2,
       "charmaker-imageset: the output must end in .ora"},
      {{"import", root.path + "/missing.ora", "--name", "x", "--root", Root()},
       1,
       "charmaker-imageset: Could not read drawing '" + root.path +
           "/missing.ora': No such file or directory"},
      // What is given must agree with what the template says.
      {{"import", drawing, "--name", "x", "--scale", "5", "--root", Root()},
       1,
       "charmaker-imageset: Could not read drawing '" + drawing +
           "': the drawing's guide layer says it was made at scale 1, not 5."},
      {{"import", drawing, "--name", "x", "--pose", "nope", "--root", Root()},
       1,
       "charmaker-imageset: Could not read drawing '" + drawing +
           "': the drawing's guide layer says it was made in pose tpose:0, not nope:0."},
      {{"import", drawing, "--name", "x", "--cell-size", "30", "--root", Root()},
       1,
       "charmaker-imageset: Could not read drawing '" + drawing +
           "': the drawing's guide layer says it was made at cell size 36, not 30."},
      {{"template", "--root", Root(), "--imageset", "nope", "-o", root.path + "/t.ora"},
       1,
       "charmaker-imageset: Image set not found 'nope'!"},
  };
  for (const TCase& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += arg + " ";
    SCOPED_TRACE(line);
    TRun run = RunTool(c.args);
    EXPECT_EQ(run.status, c.status);
    // Compares only the first c.err.size() characters, so more text may follow. An error text
    // shorter than that counts as different and fails the check.
    EXPECT_EQ(run.err.compare(0, c.err.size(), c.err), 0) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  // Looked at after the whole table, so a folder left by one of the cases named x would show.
  EXPECT_FALSE(fs::exists(Root() + "/imagesets/x"));
  EXPECT_FALSE(fs::exists(root.path + "/t.ora"));
  EXPECT_FALSE(fs::exists(root.path + "/t.png"));
  // Has to come before the --replace run, which is allowed to rewrite this file.
  EXPECT_EQ(ReadBytes(Root() + "/imagesets/taken/setinfo"), before);
  // --replace replaces it.
  EXPECT_EQ(RunTool({"import", drawing, "--name", "taken", "--replace", "--root", Root()}).status,
            0);
}
