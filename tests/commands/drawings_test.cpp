// The window's way from a set to a drawing and back: a template, a new set from it (one undo
// step), and F5 picking up the saved drawing while keeping the look.
#include "commands/drawings.h"

#include <filesystem>

#include "commands/drop.h"
#include "commands/history.h"
#include "commands/imagesets.h"
#include "model/imageset.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {
struct DrawingsTest : CommandTest {
  TScratchDir root;
  std::unique_ptr<TWorkingDir> cwd;
  std::deque<int32_t> numbers;
  std::deque<std::string> texts, files;
  std::vector<std::string> questions;
  bool replace = false;

  void SetUp() override {
    CommandTest::SetUp();
    fs::copy(CHARMAKER_DATA_DIR, root.path, fs::copy_options::recursive);
    cwd = std::make_unique<TWorkingDir>(root.path);
    Dialogs.askNumber = [this](const std::string&, const std::string&, int32_t, int32_t, int32_t) {
      return Next(numbers);
    };
    Dialogs.askText = [this](const std::string&, const std::string&, const std::string&) {
      return Next(texts);
    };
    auto file = [this](const auto&...) { return Next(files).value_or(""); };
    Dialogs.saveFile = file;
    Dialogs.openTypedFile = file;
    Dialogs.confirm = [this](const std::string& text, bool) {
      questions.push_back(text);
      return replace;
    };
    Doc.imageset = LoadImageSetFolder("imagesets/pixel", "pixel");
    Doc.look = DefaultLook(Doc.imageset);
    ShowPartOfSet(Doc, View, "");
    StartHistory(editor);
  }
  void TearDown() override { cwd.reset(); }
  template <typename T>
  static std::optional<T> Next(std::deque<T>& answers) {
    if (answers.empty()) return std::nullopt;
    T answer = answers.front();
    answers.pop_front();
    return answer;
  }
};
}  // namespace

TEST_F(DrawingsTest, TemplateBecomesASetAndF5TakesTheSavedDrawingKeepingTheLook) {
  numbers = {2};
  files = {"art.ora"};
  WriteDrawingTemplateCommand(Doc);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text.rfind("Wrote the drawing template art.ora: 144 × 144 pixels.", 0), 0u)
      << shown[0].text;
  EXPECT_FALSE(CanUndo(editor));

  files = {"art.ora"};
  texts = {"mine"};
  numbers = {2};
  NewImageSetFromDrawingCommand(editor);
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
  WriteDrawingTemplateCommand(Doc);  // the sample set at scale 1, over art.ora
  Doc.imageset = LoadImageSetFolder("imagesets/mine", "mine");
  UpdateFromDrawingCommand(editor);
  // Drawn at scale 1 now, while the set remembers scale 2: a 480-pixel canvas gives cell size
  // 120.
  EXPECT_EQ(Doc.imageset.size, 120);
  EXPECT_EQ(Doc.look["head"].cell, 2);
  EXPECT_EQ(UndoText(editor), "Undo Update from Drawing");
  UndoCommand(editor);
  EXPECT_EQ(Doc.imageset.size, 36);
}

TEST_F(DrawingsTest, AnExistingSetIsReplacedOnlyAfterTheQuestion) {
  numbers = {1};
  files = {"art.ora"};
  WriteDrawingTemplateCommand(Doc);
  const auto before = ReadBytes("imagesets/robot/setinfo");
  files = {"art.ora"};
  texts = {"robot"};
  numbers = {1};
  NewImageSetFromDrawingCommand(editor);
  EXPECT_EQ(questions, std::vector<std::string>{"Image set 'robot' exists. Replace it?"});
  EXPECT_EQ(ReadBytes("imagesets/robot/setinfo"), before);
  EXPECT_EQ(Doc.imageset.folder, "imagesets/pixel");
  EXPECT_FALSE(CanUndo(editor));

  replace = true;
  files = {"art.ora"};
  texts = {"robot"};
  numbers = {1};
  NewImageSetFromDrawingCommand(editor);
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
      {"a set not made from a drawing", [&] { UpdateFromDrawingCommand(editor); },
       "Image set 'pixel' was not made from a drawing. Make one with Image Set > New Image Set "
       "from Drawing... first."},
      {"a name with a slash",
       [this] {
         files = {"art.ora"};
         texts = {"a/b"};
         NewImageSetFromDrawingCommand(editor);
       },
       "An image set's name is one folder name (not blank, not starting with '.', without '/' "
       "or control characters): 'a/b'."},
      {"a drawing that is not there",
       [this] {
         files = {"missing.ora"};
         texts = {"x"};
         numbers = {1};
         NewImageSetFromDrawingCommand(editor);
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
  WriteDrawingTemplateCommand(Doc);
  texts = {"dropped"};
  numbers = {1};
  DropCommand(editor, 1, root.path + "/art.ora");
  EXPECT_EQ(Doc.imageset.folder, "imagesets/dropped");
  EXPECT_EQ(UndoText(editor), "Undo Image Set");
}
