// The window's way from a set to a drawing and back: a template, a new set from it (one undo
// step), and F5 picking up the saved drawing while keeping the look.
#include "commands/drawings.h"

#include <filesystem>

#include "commands/drop.h"
#include "commands/history.h"
#include "commands/imagesets.h"
#include "model/imageset.h"
#include "tests/commands/drawings_fixture.h"

namespace fs = std::filesystem;

TEST_F(DrawingsTest, TemplateBecomesASetAndF5TakesTheSavedDrawingKeepingTheLook) {
  numbers = {2};
  files = {"art.ora"};
  WriteDrawingTemplateCommand(context);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text.rfind("Wrote the drawing template art.ora: 144 × 144 pixels.", 0), 0u)
      << shown[0].text;
  EXPECT_FALSE(CanUndo(editor));

  // The template says its scale: no question about it.
  files = {"art.ora"};
  texts = {"mine"};
  NewImageSetFromDrawingCommand(context);
  EXPECT_EQ(Doc.imageset.folder, "imagesets/mine");
  EXPECT_EQ(Doc.imageset.size, 36);
  EXPECT_EQ(UndoText(editor), "Undo Image Set");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].text.rfind("Made image set mine of art.ora: 8 parts at cell size 36.", 0), 0u)
      << shown[1].text;

  // The artist saves a different drawing under the same name; F5 reads it, and the head keeps
  // its cell.
  Doc.look["head"].cell = 2;
  numbers = {1};
  files = {"art.ora"};
  Doc.imageset = LoadImageSetFolder("imagesets/default", "default");
  WriteDrawingTemplateCommand(context);  // the sample set at scale 1, over art.ora
  Doc.imageset = LoadImageSetFolder("imagesets/mine", "mine");
  UpdateFromDrawingCommand(context);
  // Drawn at scale 1 now, while the set remembers scale 2: the drawing says what it is.
  EXPECT_EQ(Doc.imageset.size, 240);
  EXPECT_EQ(statuses.back(), "Updated mine from art.ora: 8 parts");
  EXPECT_EQ(Doc.look["head"].cell, 2);
  EXPECT_EQ(UndoText(editor), "Undo Update from Drawing");
  UndoCommand(editor);
  EXPECT_EQ(Doc.imageset.size, 36);
}

TEST_F(DrawingsTest, AnExistingSetIsReplacedOnlyAfterTheQuestion) {
  numbers = {1};
  files = {"art.ora"};
  WriteDrawingTemplateCommand(context);
  const auto before = ReadBytes("imagesets/robot/setinfo");
  files = {"art.ora"};
  texts = {"robot"};
  NewImageSetFromDrawingCommand(context);
  EXPECT_EQ(questions, std::vector<std::string>{"Image set 'robot' exists. Replace it?"});
  EXPECT_EQ(ReadBytes("imagesets/robot/setinfo"), before);
  EXPECT_EQ(Doc.imageset.folder, "imagesets/pixel");
  EXPECT_FALSE(CanUndo(editor));

  replace = true;
  files = {"art.ora"};
  texts = {"robot"};
  NewImageSetFromDrawingCommand(context);
  EXPECT_EQ(Doc.imageset.folder, "imagesets/robot");
  EXPECT_EQ(Doc.imageset.size, 36);
  EXPECT_TRUE(fs::exists("imagesets/robot/source"));
}

TEST_F(DrawingsTest, FailuresAreShownAndChangeNothing) {
  struct TCase {
    const char* what;
    std::function<void()> run;
    std::string message;
  } cases[] = {
      {"a set not made from a drawing", [&] { UpdateFromDrawingCommand(context); },
       "Image set 'pixel' was not made from a drawing. Make one with Image Set > New Image Set "
       "from Drawing... first."},
      {"a name with a slash, and no second try",
       [this] {
         numbers = {1};
         files = {"art.ora"};
         WriteDrawingTemplateCommand(context);
         shown.clear();
         files = {"art.ora"};
         texts = {"a/b"};
         NewImageSetFromDrawingCommand(context);
       },
       "An image set's name is one folder name (not blank, not starting with '.', without '/' "
       "or control characters): 'a/b'."},
      {"a drawing that is not there",
       [this] {
         files = {"missing.ora"};
         texts = {"x"};
         numbers = {1};
         NewImageSetFromDrawingCommand(context);
       },
       "Could not read drawing 'missing.ora': No such file or directory"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    c.run();
    EXPECT_EQ(shown, (std::vector<TShownBox>{{c.message, true}}));
    EXPECT_EQ(Doc.imageset.folder, "imagesets/pixel");
    EXPECT_FALSE(CanUndo(editor));
    EXPECT_FALSE(fs::exists("imagesets/x"));
  }
}

// A drawing dropped on the window is taken as New Image Set from Drawing takes the one picked.
TEST_F(DrawingsTest, ADroppedDrawingBecomesANewSet) {
  numbers = {1};
  files = {"art.ora"};
  WriteDrawingTemplateCommand(context);
  texts = {"dropped"};
  DropCommand(context, 1, root.path + "/art.ora");
  EXPECT_EQ(Doc.imageset.folder, "imagesets/dropped");
  EXPECT_EQ(UndoText(editor), "Undo Image Set");
}
