/*
 * Checks how the program ends, through the event loop and through an uncaught exception. A
 * scripted confirm dialog records each question and gives one fixed answer, so the tests can tell
 * an exit that asks from one that doesn't.
 */
#include <string>

#include "errors/errors.h"
#include "tests/app/app_fixture.h"

namespace {
struct ExitTest : AppTest {
  std::vector<std::pair<std::string, bool>> asked;
  bool answer = false;
  void SetUp() override {
    AppTest::SetUp();
    dialogs.confirm = [this](const std::string& text, bool serious) {
      asked.push_back({text, serious});
      return answer;
    };
  }
};

const std::pair<std::string, bool> question{"Character has not been saved. Exit?", true};
}  // namespace

TEST_F(ExitTest, SavedCharacterEndsAtOnceWithoutAsking) {
  for (int32_t id : {EventWindowClose, EventAppTerminate}) {
    ResetEditor(editor);
    // The pass before ended with an exit and one event still queued, so both are cleared for the
    // second kind of event.
    context.exit = {};
    program.events = {};
    PostEvent(program.events, {id, nullptr});
    // A witness queued behind the exit: it must still be waiting when the loop returns.
    PostEvent(program.events, {EventGadgetAction, nullptr});
    EXPECT_EQ(RunEventLoop(program), 0) << "event " << id;
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(program.events.waiting.size(), 1u) << "nothing runs after the end";
  }
}

TEST_F(ExitTest, UnsavedCharacterAsksEveryTimeAndCancelKeepsRunning) {
  Doc.look["arm"].cell = 1;  // an edit not saved
  HandleEvent(context, {EventWindowClose, nullptr});
  HandleEvent(context, {EventAppTerminate, nullptr});
  EXPECT_FALSE(context.exit.requested);
  EXPECT_TRUE(IsModified(editor));
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, bool>>{question, question}));

  answer = true;
  PostEvent(program.events, {EventWindowClose, nullptr});
  EXPECT_EQ(RunEventLoop(program), 0);
  // Two declined questions plus this accepted one, as asked is not cleared in between.
  EXPECT_EQ(asked.size(), 3u);
}

TEST_F(ExitTest, AnUncaughtFailureGivesItsTextAndMinusOne) {
  testing::internal::CaptureStderr();
  int status = RunGuarded([&]() -> int { throw EReadError("animations/walk"); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error reading from stream\nanimations/walk\n");
  EXPECT_EQ(status, -1);
}
