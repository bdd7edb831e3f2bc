// The drawing commands under hand-edited and hostile files: a source file with numbers out of
// range, a drawing whose name holds a line break, a named pipe in place of the drawing, and a
// set name the program refuses.
#include <sys/stat.h>

#include <filesystem>

#include "commands/drawings.h"
#include "tests/commands/drawings_fixture.h"

namespace fs = std::filesystem;

TEST_F(DrawingsTest, AHandEditedSourceOutOfRangeIsRefusedNamingTheFileAndKey) {
  MakeSetFromTemplate("art.ora", "mine");
  // The drawing's path is relative to the set's own folder, so from imagesets/mine two steps up
  // lead to art.ora in the working folder. Each case adds its own frame and scale lines.
  const std::string source = "drawing=../../art.ora\npose=tpose\n";
  const auto before = ReadBytes("imagesets/mine/setinfo");
  struct TCase {
    std::string text;
    std::string message;
  } cases[] = {
      {source + "frame=0\nscale=999\n",
       "The file 'imagesets/mine/source' gives scale=999, and scale is a whole number from 1 to "
       "8."},
      {source + "frame=99999\nscale=1\n",
       "The file 'imagesets/mine/source' gives frame=99999, and frame is a whole number from 0 to "
       "65535."},
      {source + "frame=0\nscale=two\n",
       "The file 'imagesets/mine/source' gives scale=two, and scale is a whole number from 1 to "
       "8."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The whole source file is written anew for each case, so only one value is wrong at a time.
    root.Write("imagesets/mine/source", c.text);
    shown.clear();
    UpdateFromDrawingCommand(context);
    EXPECT_EQ(shown, (std::vector<TShownBox>{{c.message, true}}));
    // The same bytes as before show that the refusal left the set's setinfo alone.
    EXPECT_EQ(ReadBytes("imagesets/mine/setinfo"), before);
  }
}

TEST_F(DrawingsTest, ADrawingNameWithALineBreakIsRefused) {
  numbers = {1};
  files = {"two\nlines.ora"};
  WriteDrawingTemplateCommand(context);
  // The template has to exist under this name, or the refusal below could come from a missing
  // drawing instead.
  ASSERT_TRUE(fs::exists("two\nlines.ora"));
  shown.clear();
  // Scripted answers are used up as they are given, so the second command needs the file name
  // again.
  files = {"two\nlines.ora"};
  texts = {"x"};
  NewImageSetFromDrawingCommand(context);
  EXPECT_EQ(shown, (std::vector<TShownBox>{
                       {"Could not write image set 'imagesets/x': the drawing's file name holds a "
                        "line break, which the set's source file cannot keep; rename the drawing",
                        true}}));
  // The refusal leaves no half-made set folder behind, and the sample set stays on.
  EXPECT_FALSE(fs::exists("imagesets/x"));
  EXPECT_EQ(Doc.imageset.folder, "imagesets/pixel");
}

// Opening a named pipe for reading waits for a writer; the drawing is refused at once instead.
TEST_F(DrawingsTest, ANamedPipeAsTheDrawingIsRefusedWithoutWaiting) {
  MakeSetFromTemplate("art.ora", "mine");
  // mkfifo fails on a path that exists, so the drawing has to go first; the pipe then takes the
  // path that the set's source names.
  fs::remove("art.ora");
  ASSERT_EQ(mkfifo("art.ora", 0600), 0);
  const auto before = ReadBytes("imagesets/mine/setinfo");
  // Nothing ever opens the pipe for writing, so a command that waited on it would hang the test
  // here.
  UpdateFromDrawingCommand(context);
  EXPECT_EQ(shown, (std::vector<TShownBox>{
                       {"Could not read drawing 'art.ora': it is not a regular file", true}}));
  EXPECT_EQ(ReadBytes("imagesets/mine/setinfo"), before);

  shown.clear();
  files = {"art.ora"};
  NewImageSetFromDrawingCommand(context);
  EXPECT_EQ(shown, (std::vector<TShownBox>{
                       {"Could not read drawing 'art.ora': it is not a regular file", true}}));
}

TEST_F(DrawingsTest, ARefusedSetNameIsAskedForAgain) {
  numbers = {1};
  files = {"art.ora"};
  WriteDrawingTemplateCommand(context);
  shown.clear();
  files = {"art.ora"};
  // The slash in the first name gets it refused; the second name answers the repeated question.
  texts = {"a/b", "ab"};
  NewImageSetFromDrawingCommand(context);
  EXPECT_EQ(shown.front(),
            (TShownBox{"An image set's name is one folder name (not blank, not starting with '.', "
                       "without '/' or control characters): 'a/b'.",
                       true}));
  // Both names were taken within one command, while the drawing was scripted only once: just the
  // name is asked for again.
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(Doc.imageset.folder, "imagesets/ab");
}
