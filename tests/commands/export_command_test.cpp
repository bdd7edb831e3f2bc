#include "commands/export.h"

#include <filesystem>

#include "commands/history.h"
#include "gtest/gtest.h"
#include "model/controls.h"
#include "model/state.h"
#include "platform/dialogs.h"
#include "tests/support/scratch.h"

namespace {
struct ExportCommandTest : testing::Test {
  TScratchDir dir;
  std::vector<std::string> notes;
  std::vector<std::string> asked;
  std::string answer;
  void SetUp() override {
    ResetState();
    StartHistory();
    UseSilentDialogs();
    Dialogs.notify = [this](const std::string& text, bool) { notes.push_back(text); };
    Dialogs.saveFile = [this](const std::string& title, const std::string& filter,
                              const std::string& extension) {
      asked.push_back(title + "|" + filter + "|" + extension);
      return answer;
    };
    Doc.imageset.size = 8;
    Character = std::make_shared<TCharacter>();
    auto anim = std::make_shared<TAnim>();
    auto frame = std::make_shared<TFrame>();
    anim->framelist.push_back(frame);
    anim->name = "default";
    AnimList.items.push_back({"default", anim});
    View.anim = anim;
    View.frame = frame;
  }
  void TearDown() override {
    ResetState();
    StartHistory();
    UseSilentDialogs();
    Doc.options = {};
  }
};
}  // namespace

TEST_F(ExportCommandTest, AsksForAPngFileAndExportsThereWithItsAtlas) {
  Saved = false;
  answer = dir.path + "/out.png";
  ExportCommand();
  EXPECT_EQ(asked, (std::vector<std::string>{"Export to PNG...|PNG Files|png"}));
  EXPECT_TRUE(std::filesystem::exists(answer));
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/out.json"));
  EXPECT_EQ(notes, (std::vector<std::string>{"Export successful.\n" + answer + "\n" + dir.path +
                                             "/out.json"}));
  EXPECT_FALSE(IsModified());
}

TEST_F(ExportCommandTest, ExportsWithTheOptionsInForce) {
  Doc.options.split = true;
  Doc.options.atlas = false;
  answer = dir.path + "/hero.png";
  ExportCommand();
  EXPECT_EQ(notes,
            (std::vector<std::string>{"Export successful.\n" + dir.path + "/hero-default.png"}));
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/hero-default.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/hero-default.json"));
}

TEST_F(ExportCommandTest, CancelDoesNothingAtAll) {
  Saved = false;
  auto anim = View.anim;
  auto frame = View.frame;
  answer = "";
  ExportCommand();
  EXPECT_TRUE(notes.empty());
  EXPECT_TRUE(IsModified());
  EXPECT_EQ(View.anim, anim);
  EXPECT_EQ(View.frame, frame);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST_F(ExportCommandTest, OnlyAWrittenExportIsTheSavedPointForUndo) {
  auto edit = [](const std::string& cell) {
    RecordChange("Cell of arm");
    Character->bodypart["arm"] = cell;
    Saved = false;
  };
  edit("1");
  answer = dir.path + "/out.png";
  ExportCommand();
  EXPECT_FALSE(IsModified());
  edit("2");
  answer = dir.path + "/no such folder/out.png";  // fails: nothing written
  ExportCommand();
  EXPECT_TRUE(IsModified());
  UndoCommand();
  EXPECT_FALSE(IsModified());  // back at the look last exported
  RedoCommand();
  EXPECT_TRUE(IsModified());

  // An image-set switch keeps Saved true; a failed export after it marks nothing.
  UndoCommand();
  RecordChange("Image Set");
  ExportCommand();
  EXPECT_FALSE(IsModified());
  UndoCommand();
  EXPECT_FALSE(IsModified());
  RedoCommand();
  EXPECT_TRUE(IsModified());
}
