// Drops on the real main window, delivered as the window system delivers them: a drag that
// enters, then the drop. Each kind runs the command its button or menu runs.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <deque>

#include "commands/animations.h"
#include "tests/app/look_window.h"

namespace {
// Replaces the confirm dialog with scripted answers, so a drop that asks a question can run
// unattended. Each question is recorded in confirmed with its seriousness, and the tests compare
// that record with what they expect. The drop helpers build on each other: Local makes a file
// address, DropUrls wraps addresses in mime data, and Drop delivers it.
struct DropTest : LookWindowTest {
  std::vector<TShownBox> confirmed;
  // Taken from the front, one for each question. When none is left the answer is false, so an
  // unexpected question is declined but still shows up in confirmed.
  std::deque<bool> confirmAnswers;

  void SetUp() override {
    LookWindowTest::SetUp();
    dialogs.confirm = [this](const std::string& text, bool serious) {
      confirmed.push_back({text, serious});
      bool answer = !confirmAnswers.empty() && confirmAnswers.front();
      if (!confirmAnswers.empty()) confirmAnswers.pop_front();
      return answer;
    };
  }

  // Drags mime onto the window and drops it there, then lets the loop handle what came.
  // Answers whether the window took the drag.
  bool Drop(const QMimeData& mime) {
    QWidget* window = Window();
    QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // A refused drag ends here, with no drop sent and the loop not run. Whatever the enter event
    // might have posted therefore stays in the queue, where a test can look for it.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    // The commands run from the event queue, so it is worked off before returning. Callers can
    // then check the document and the status bar at once.
    HandleWaiting();
    return drop.isAccepted();
  }
  bool DropUrls(const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    return Drop(mime);
  }
  static QUrl Local(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path));
  }
  std::vector<std::string> ListTexts() {
    std::vector<std::string> texts;
    for (const auto& anim : Doc.animations) texts.push_back(anim->name);
    return texts;
  }
};
}  // namespace

TEST_F(DropTest, AnAnimationFileIsAddedToTheList) {
  ASSERT_TRUE(DropUrls({Local(root.path + "/animations/walk")}));
  // The new animation goes after "run", which was already in the list, so it is looked up at index
  // 1 below.
  EXPECT_EQ(ListTexts(), (std::vector<std::string>{"run", "walk"}));
  EXPECT_EQ(Doc.animations[1]->framelist.size(), 5u);
  EXPECT_EQ(ItemCount(Gadgets.animList), 2);
  EXPECT_EQ(UndoText(editor), "Undo Add Animation");
  EXPECT_EQ(StatusBarText(), "Added animation walk");
  EXPECT_TRUE(shown.empty());
}

TEST_F(DropTest, AnImageSetFolderIsSwitchedTo) {
  // The leading byte is the cell size, 8. The part "tail" has 3 cells, which is why its strip is
  // 24 x 8 pixels: 3 cells of 8.
  root.Write("imagesets/other/setinfo", std::string("\x08") + "tail\ntail.png\n3\n");
  root.Write("imagesets/other/tail.png", RedPng(24, 8));
  // Gives the old set's part a look that differs from the default. After the switch only "tail"
  // may be left, with default values, so an "arm" entry carried over would fail the comparison.
  Doc.look["arm"].cell = 1;
  // A folder's address may end in a separator.
  ASSERT_TRUE(DropUrls({Local(root.path + "/imagesets/other/")}));
  EXPECT_EQ(Controls().parts, std::vector<std::string>{"tail"});
  EXPECT_EQ(ItemText(Gadgets.partCombo, 0), "tail");
  EXPECT_EQ(Doc.imageset.size, 8);
  EXPECT_EQ(Doc.look, (TLook{{"tail", {}}}));
  EXPECT_EQ(UndoText(editor), "Undo Image Set");
  EXPECT_EQ(StatusBarText(), "Switched to image set other");
  EXPECT_TRUE(shown.empty());
}

TEST_F(DropTest, AFileThatIsNoAnimationShowsTheBoxAddAnimShowsAndChangesNothing) {
  std::string notes = root.Write("notes.txt", std::string("not an animation at all\n"));
  TStateSnapshot before(editor);
  std::string statusBefore = StatusBarText();
  ASSERT_TRUE(DropUrls({Local(notes)}));
  ExpectUnchanged(editor, before);
  EXPECT_EQ(StatusBarText(), statusBefore);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].serious);

  // The same file now goes through the Add Anim command, with its path as the scripted answer. The
  // second box must equal the first in text and seriousness, which ties the drop to the command's
  // own error handling.
  pathAnswers.push_back(notes);
  AddAnim(context);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], shown[0]);
}

TEST_F(DropTest, WhatCannotBeUsedIsNamedInTheStatusBarAndChangesNothing) {
  root.MakeDir("empty");
  std::string walk = root.path + "/animations/walk";
  struct Case {
    const char* what;
    QList<QUrl> urls;
    std::string message;
  } cases[] = {
      {"several files",
       {Local(walk), Local(root.path + "/animations/run")},
       "Drop one file or folder at a time."},
      {"an address that is not a local file",
       {QUrl("https://example.com/animations/walk")},
       "Only files and folders on this computer can be dropped."},
      {"a folder without a setinfo",
       {Local(root.path + "/empty")},
       "empty is not an image set: it has no setinfo."},
  };
  for (const Case& c : cases) {
    // Taken afresh for each case, so a change is pinned on the drop that made it.
    TStateSnapshot before(editor);
    // The window accepts these drags although it can't use them. Only then does the drop arrive
    // and the reason reach the status bar.
    EXPECT_TRUE(DropUrls(c.urls)) << c.what;
    ExpectUnchanged(editor, before);
    EXPECT_EQ(StatusBarText(), c.message) << c.what;
    EXPECT_TRUE(shown.empty()) << c.what;
  }
}

TEST_F(DropTest, ADragWithoutFilesIsRefusedAndRaisesNothing) {
  QMimeData text;
  text.setText("walk");
  EXPECT_FALSE(Drop(text));
  // Meaningful because Drop returns before running the loop when the drag is refused: an event
  // posted by the enter would still be waiting here.
  EXPECT_TRUE(program.events.waiting.empty());
}

TEST_F(DropTest, ACharacterFileAsksFirstWhenUnsavedAndIsNeverTakenForAnAnimation) {
  std::string hero = root.Write("hero.character",
                                std::string(R"({"charmaker": 1, "imageset": "imagesets/good", )") +
                                    R"("animations": ["animations/run"], "zoom": 1})");
  struct Case {
    bool saved;
    bool answer;
    // How many questions the drop must raise: 0 when the document is saved, otherwise 1 whatever
    // the answer.
    size_t asked;
  } cases[] = {{true, false, 0}, {false, false, 1}, {false, true, 1}};
  for (const Case& c : cases) {
    if (c.saved) {
      MarkSaved(editor);
    } else {
      Apply(editor, "Tint of arm", [&](TDocument& doc) {
        doc.look["arm"].red--;
      });  // differs from the saved point whatever the case before left
    }
    confirmed.clear();
    // Assigned rather than appended: the saved case asks nothing and leaves its answer unused, and
    // the next case must not pick that up.
    confirmAnswers = {c.answer};
    TStateSnapshot before(editor);
    ASSERT_TRUE(DropUrls({Local(hero)}));
    ASSERT_EQ(confirmed.size(), c.asked) << "saved " << c.saved;
    if (c.asked) {
      EXPECT_EQ(confirmed[0],
                (TShownBox{"Character has not been saved. Open another character?", true}));
    }
    // Only a declined question must leave everything as it was. In the other two cases the dropped
    // character is opened, so the state may differ.
    if (!c.saved && !c.answer) ExpectUnchanged(editor, before);
    // Adding the file as an animation would list it under its file name.
    for (const std::string& text : ListTexts()) EXPECT_NE(text, "hero.character");
  }
}
