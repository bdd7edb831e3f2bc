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
  QWidget* window = nullptr;
  std::vector<std::string> asked;  // what the scripted requesters and boxes were asked
  std::vector<std::string> statuses;
  std::string openAnswer;

  void SetUp() override {
    AppTest::SetUp();
    cwd = std::make_unique<TWorkingDir>(CHARMAKER_DATA_DIR);
    Dialogs.openTypedFile = [this](const std::string& title, const std::string&, const std::string&,
                                   const std::string&) {
      asked.push_back(title);
      return openAnswer;
    };
    Dialogs.saveFile = [this](const std::string& title, const std::string&, const std::string&) {
      asked.push_back(title);
      return std::string();
    };
    Dialogs.confirm = [this](const std::string& text, bool) {
      asked.push_back(text);
      return true;
    };
    Dialogs.notify = [this](const std::string& text, bool) { asked.push_back(text); };
    Dialogs.status = [this](const std::string& text) { statuses.push_back(text); };
    ASSERT_TRUE(StartUp(editor));
    window = GadgetWidget(Gadgets.mainWindow);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void TearDown() override {
    cwd.reset();
    AppTest::TearDown();
  }
  // A key pressed on the active window, and everything it raised handled but the ticks.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
    ProcessPendingEvents();
    while (auto event = TakeEvent(EventQueue)) {
      if (event->id != EventTimerTick) HandleEvent(editor, *event);
    }
  }
  void Open(const std::string& path) {
    openAnswer = path;
    Key(Qt::Key_O);
  }
  std::string Title() { return DescribeGadget(Gadgets.mainWindow).text; }
};

const std::string program = " \u2014 Korvel's Character Maker [Tamsk Edition]";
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
  EXPECT_EQ(Title(), "walker.character" + program);
  // An edit of A, so that there is something to undo when B opens.
  Key(Qt::Key_BracketRight, {});
  ASSERT_TRUE(CanUndo(editor));
  EXPECT_EQ(Title(), "walker.character*" + program);

  asked.clear();
  Open(robot);
  EXPECT_EQ(asked,
            (std::vector<std::string>{"Character has not been saved. Open another character?",
                                      "Open Character..."}));
  ASSERT_EQ(Doc.path, robot);
  EXPECT_FALSE(CanUndo(editor));
  EXPECT_FALSE(ItemEnabled(Gadgets.undoItem));

  Key(Qt::Key_Z);
  EXPECT_EQ(Doc.path, robot);
  EXPECT_EQ(CharacterFileOf(Doc), ReadCharacterFile(robot));
  EXPECT_FALSE(IsModified(editor));
  EXPECT_EQ(Title(), "robot.character" + program);

  asked.clear();
  statuses.clear();
  Key(Qt::Key_S);
  EXPECT_TRUE(asked.empty()) << "a character with a file is saved without asking";
  EXPECT_EQ(statuses, std::vector<std::string>{"Saved " + robot});
  EXPECT_EQ(ReadBytes(robot), robotBytes);
  EXPECT_EQ(Title(), "robot.character" + program);
}
