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
    ClearHistory();
    UseSilentDialogs();
    Dialogs.notify = [this](const std::string& text, bool) { notes.push_back(text); };
    Dialogs.saveFile = [this](const std::string& title, const std::string& filter,
                              const std::string& extension) {
      asked.push_back(title + "|" + filter + "|" + extension);
      return answer;
    };
    SetSize = 8;
    Character = std::make_shared<TCharacter>();
    auto anim = std::make_shared<TAnim>();
    auto frame = std::make_shared<TFrame>();
    anim->framelist.push_back(frame);
    anim->name = "default";
    AnimList.items.push_back({"default", anim});
    CurrentAnim = anim;
    CurrentFrame = frame;
  }
  void TearDown() override {
    ResetState();
    ClearHistory();
    UseSilentDialogs();
    ExportOptions = {};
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
  EXPECT_TRUE(Saved);
}

TEST_F(ExportCommandTest, ExportsWithTheOptionsInForce) {
  ExportOptions.split = true;
  ExportOptions.atlas = false;
  answer = dir.path + "/hero.png";
  ExportCommand();
  EXPECT_EQ(notes,
            (std::vector<std::string>{"Export successful.\n" + dir.path + "/hero-default.png"}));
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/hero-default.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/hero-default.json"));
}

TEST_F(ExportCommandTest, CancelDoesNothingAtAll) {
  Saved = false;
  auto anim = CurrentAnim;
  auto frame = CurrentFrame;
  answer = "";
  ExportCommand();
  EXPECT_TRUE(notes.empty());
  EXPECT_FALSE(Saved);
  EXPECT_EQ(CurrentAnim, anim);
  EXPECT_EQ(CurrentFrame, frame);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST_F(ExportCommandTest, OnlyAWrittenExportIsTheSavedPointForUndo) {
  auto edit = [](const std::string& cell) {
    RecordLook("Cell of arm");
    Character->bodypart["arm"] = cell;
    Saved = false;
  };
  edit("1");
  answer = dir.path + "/out.png";
  ExportCommand();
  EXPECT_TRUE(Saved);
  edit("2");
  answer = dir.path + "/no such folder/out.png";  // fails: nothing written
  ExportCommand();
  EXPECT_FALSE(Saved);
  UndoCommand();
  EXPECT_TRUE(Saved);  // back at the look last exported
  RedoCommand();
  EXPECT_FALSE(Saved);

  // An image-set switch keeps Saved true; a failed export after it marks nothing.
  UndoCommand();
  RecordLook("Image Set");
  ExportCommand();
  EXPECT_TRUE(Saved);
  UndoCommand();
  EXPECT_TRUE(Saved);
  RedoCommand();
  EXPECT_FALSE(Saved);
}
