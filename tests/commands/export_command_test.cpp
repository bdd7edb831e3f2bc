#include "commands/export.h"

#include <filesystem>

#include "commands/editor.h"
#include "commands/history.h"
#include "gtest/gtest.h"
#include "model/controls.h"
#include "model/dialogs.h"
#include "tests/support/scratch.h"

namespace {
struct ExportCommandTest : testing::Test {
  TContext context;  // what the window gives the commands: the editor and the requesters
  TEditor& editor = context.editor;
  TDialogs& dialogs = context.dialogs;
  TDocument& Doc = editor.doc;
  TView& View = editor.view;
  TScratchDir dir;
  std::vector<std::string> notes;
  std::vector<std::string> asked;
  std::string answer;
  void SetUp() override {
    ResetEditor(editor);
    dialogs.notify = [this](const std::string& text, bool) { notes.push_back(text); };
    dialogs.saveFile = [this](const std::string& title, const std::string& filter,
                              const std::string& extension) {
      asked.push_back(title + "|" + filter + "|" + extension);
      return answer;
    };
    Doc.imageset.size = 8;
    auto anim = std::make_shared<TAnim>();
    auto frame = std::make_shared<TFrame>();
    anim->framelist.push_back(frame);
    anim->name = "default";
    Doc.animations.push_back(anim);
    View.anim = anim;
    View.frame = frame;
    StartHistory(editor);  // as start-up leaves it: nothing to undo, nothing unsaved
  }
  // An edit of the look, recorded as the stepper records it.
  void Edit(int32_t cell) {
    Apply(editor, "Cell of arm", [&](TDocument& doc) { doc.look["arm"].cell = cell; });
  }
  void TearDown() override {
    ResetEditor(editor);
    StartHistory(editor);
    Doc.options = {};
  }
};
}  // namespace

TEST_F(ExportCommandTest, AsksForAPngFileAndExportsThereWithItsAtlas) {
  Edit(1);
  answer = dir.path + "/out.png";
  ExportCommand(context);
  EXPECT_EQ(asked, (std::vector<std::string>{"Export to PNG...|PNG Files|png"}));
  EXPECT_TRUE(std::filesystem::exists(answer));
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/out.json"));
  EXPECT_EQ(notes, (std::vector<std::string>{"Export successful.\n" + answer + "\n" + dir.path +
                                             "/out.json"}));
  EXPECT_FALSE(IsModified(editor));
}

TEST_F(ExportCommandTest, ExportsWithTheOptionsInForce) {
  Doc.options.split = true;
  Doc.options.atlas = false;
  answer = dir.path + "/hero.png";
  ExportCommand(context);
  EXPECT_EQ(notes,
            (std::vector<std::string>{"Export successful.\n" + dir.path + "/hero-default.png"}));
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/hero-default.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/hero-default.json"));
}

TEST_F(ExportCommandTest, CancelDoesNothingAtAll) {
  Edit(1);
  auto anim = View.anim;
  auto frame = View.frame;
  answer = "";
  ExportCommand(context);
  EXPECT_TRUE(notes.empty());
  EXPECT_TRUE(IsModified(editor));
  EXPECT_EQ(View.anim, anim);
  EXPECT_EQ(View.frame, frame);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST_F(ExportCommandTest, OnlyAWrittenExportIsTheSavedPointForUndo) {
  Edit(1);
  answer = dir.path + "/out.png";
  ExportCommand(context);
  EXPECT_FALSE(IsModified(editor));
  Edit(2);
  answer = dir.path + "/no such folder/out.png";  // fails: nothing written
  ExportCommand(context);
  EXPECT_TRUE(IsModified(editor));
  UndoCommand(editor);
  EXPECT_FALSE(IsModified(editor));  // back at the look last exported
  RedoCommand(editor);
  EXPECT_TRUE(IsModified(editor));

  // An image-set switch is a change like any other; a failed export after it marks nothing.
  UndoCommand(editor);
  Apply(editor, "Image Set", [&](TDocument& doc) { doc.imageset.size = 16; });
  EXPECT_TRUE(IsModified(editor));
  ExportCommand(context);
  EXPECT_TRUE(IsModified(editor));
  UndoCommand(editor);
  EXPECT_FALSE(IsModified(editor));
  RedoCommand(editor);
  EXPECT_TRUE(IsModified(editor));
}

// No file keeps an Untitled character's look but the sheet, so exporting it counts as saving;
// a character with a file stays modified until the file is saved.
TEST_F(ExportCommandTest, ExportClearsTheMarkOfAnUntitledCharacterOnly) {
  struct TCase {
    const char* name;
    std::string path;
    bool modifiedAfter;
  } cases[] = {
      {"Untitled", "", false},
      {"with a file", dir.path + "/hero.character", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Doc.path = c.path;
    StartHistory(editor);
    Edit(1);
    notes.clear();
    ExportSheet(context, dir.path + "/out.png");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("Export successful.", 0), 0u) << notes[0];
    EXPECT_EQ(IsModified(editor), c.modifiedAfter);
    EXPECT_EQ(Doc.path, c.path);
    EXPECT_EQ(UndoText(editor), "Undo Cell of arm");  // the export itself is no step
    UndoCommand(editor);
    EXPECT_EQ(IsModified(editor), !c.modifiedAfter);  // the saved point is where it was set
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/hero.character"));
  }
}

TEST_F(ExportCommandTest, OffersAGodotSceneBesideThePngAndWritesOneWithTheOptionsThatApply) {
  std::vector<TFileType> offered;
  dialogs.saveFileOfTypes = [&](const std::string&, const std::vector<TFileType>& types) {
    offered = types;
    return dir.path + "/hero.tscn";
  };
  std::vector<std::string> status;
  dialogs.status = [&](const std::string& text) { status.push_back(text); };
  // The sheet's options are left alone: a packed sheet without its atlas is no scene's concern.
  Doc.options.layout = TSheetKind::Packed;
  Doc.options.atlas = false;
  Doc.options.sceneSteps = true;
  Edit(1);
  ExportCommand(context);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].extension, "png");
  EXPECT_EQ(offered[1].name, "Godot scene");
  EXPECT_EQ(offered[1].extension, "tscn");
  EXPECT_EQ(notes, (std::vector<std::string>{"Export successful.\n" + dir.path + "/hero.tscn"}));
  EXPECT_EQ(status, (std::vector<std::string>{"Exported hero.tscn, 1 animation"}));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path + "/hero"));
  EXPECT_FALSE(IsModified(editor));  // an Untitled character's export keeps its look
  // A failure is shown, and nothing is written.
  Doc.animations.clear();
  notes.clear();
  dialogs.saveFileOfTypes = [&](const std::string&, const std::vector<TFileType>&) {
    return dir.path + "/empty.tscn";
  };
  ExportCommand(context);
  EXPECT_EQ(notes,
            (std::vector<std::string>{"Nothing to export: no animation in the list has a frame."}));
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/empty"));
}
