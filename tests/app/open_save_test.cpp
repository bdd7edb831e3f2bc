// Opening and saving characters on the real window, started as the program starts on the
// shipped samples, with the menu keys pressed and the requesters scripted.
#include <QTest>
#include <memory>

#include "app/startup.h"
#include "commands/history.h"
#include "model/character_file.h"
#include "model/character_load.h"
#include "model/state.h"
#include "tests/app/app_fixture.h"
#include "tests/support/scratch.h"
#include "ui/gui_qt.h"

namespace {
struct OpenSaveTest : AppTest {
  std::unique_ptr<TWorkingDir> cwd;
  TScratchDir scratch;
  std::vector<std::string> asked;  // what the scripted requesters and boxes were asked
  std::vector<std::string> statuses;
  std::string openAnswer;

  void SetUp() override {
    AppTest::SetUp();
    cwd = std::make_unique<TWorkingDir>(CHARMAKER_DATA_DIR);
    dialogs.openTypedFile = [this](const std::string& title, const std::string&, const std::string&,
                                   const std::string&) {
      asked.push_back(title);
      return openAnswer;
    };
    dialogs.saveFile = [this](const std::string& title, const std::string&, const std::string&) {
      asked.push_back(title);
      return std::string();
    };
    dialogs.confirm = [this](const std::string& text, bool) {
      asked.push_back(text);
      return true;
    };
    dialogs.notify = [this](const std::string& text, bool) { asked.push_back(text); };
    dialogs.status = [this](const std::string& text) { statuses.push_back(text); };
    ASSERT_TRUE(StartUp(program));
    ShowWindow();
  }
  void TearDown() override {
    cwd.reset();
    AppTest::TearDown();
  }
  // A key with Ctrl pressed on the active window, and everything it raised handled.
  void CtrlKey(Qt::Key key) { Key(key, Qt::ControlModifier); }
  void Open(const std::string& path) {
    openAnswer = path;
    CtrlKey(Qt::Key_O);
  }
  std::string Title() { return DescribeGadget(Gadgets.mainWindow).text; }
};

const std::string titleEnd = " \u2014 Korvel's Character Maker [Tamsk Edition]";
}  // namespace

// Undo never reaches back across an Open into the character before it, so saving the opened
// character right after an Undo writes exactly what was opened.
TEST_F(OpenSaveTest, UndoAfterAnOpenDoesNothingAndSavingWritesTheFileAsItWas) {
  // B as the program itself writes it (every part of its set, in the program's layout), so
  // that a save of the same character gives the same bytes.
  const std::string robot = scratch.path + "/robot.character";
  std::vector<std::string> dropped;
  WriteCharacterFile(CharacterFileOf(LoadCharacterDocument(
                         ReadCharacterFile("characters/robot.character"), robot, dropped)),
                     robot);
  const std::vector<uint8_t> robotBytes = ReadBytes(robot);

  Open("characters/walker.character");
  ASSERT_EQ(Doc.path, "characters/walker.character");
  EXPECT_EQ(Title(), "walker.character" + titleEnd);
  // An edit of A, so that there is something to undo when B opens.
  Key(Qt::Key_BracketRight, {});
  ASSERT_TRUE(CanUndo(editor));
  EXPECT_EQ(Title(), "walker.character*" + titleEnd);

  asked.clear();
  Open(robot);
  EXPECT_EQ(asked,
            (std::vector<std::string>{"Character has not been saved. Open another character?",
                                      "Open Character..."}));
  ASSERT_EQ(Doc.path, robot);
  EXPECT_FALSE(CanUndo(editor));
  EXPECT_FALSE(ItemEnabled(MenuItem("undo")));

  CtrlKey(Qt::Key_Z);
  EXPECT_EQ(Doc.path, robot);
  EXPECT_EQ(CharacterFileOf(Doc), ReadCharacterFile(robot));
  EXPECT_FALSE(IsModified(editor));
  EXPECT_EQ(Title(), "robot.character" + titleEnd);

  asked.clear();
  statuses.clear();
  CtrlKey(Qt::Key_S);
  EXPECT_TRUE(asked.empty()) << "a character with a file is saved without asking";
  EXPECT_EQ(statuses, std::vector<std::string>{"Saved " + robot});
  EXPECT_EQ(ReadBytes(robot), robotBytes);
  EXPECT_EQ(Title(), "robot.character" + titleEnd);
}
