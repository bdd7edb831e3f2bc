// The menu bar and its keys on the real window: real key presses go through the window to
// the items, whose actions run the commands; a focused list or combo keeps the keys it
// types with, and Enter plays only on the canvas.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <fstream>
#include <functional>
#include <map>

#include "app/actions.h"
#include "app/control_sync.h"
#include "app/menus.h"
#include "commands/history.h"
#include "model/controls.h"
#include "tests/app/app_fixture.h"
#include "tests/commands/command_fixture.h"
#include "ui/gui_qt.h"

namespace {
// Three parts of three cells, an animation of four frames and dialogs that answer from a script,
// so no test waits for a person. What the dialogs are asked is recorded in askedDialogs, which
// lets a test check both that a question came and that none did.
struct MenusTest : AppTest {
  std::vector<std::string> askedDialogs;  // what the scripted dialogs were asked

  void SetUp() override {
    AppTest::SetUp();
    GiveParts(editor, {{"arm", 3}, {"head", 3}, {"leg", 3}});
    View.anim = std::make_shared<TAnim>();
    for (int32_t k = 0; k < 4; ++k) {
      View.anim->framelist.push_back(std::make_shared<TFrame>());
      // Each frame carries its own index, so a test can read the position in the animation from
      // View.frame->num.
      View.anim->framelist.back()->num = k;
    }
    View.frame = View.anim->framelist[0];
    dialogs.saveFile = [this](const std::string& title, const std::string&, const std::string&) {
      askedDialogs.push_back(title);
      return std::string();
    };
    // Every question is answered no, after its text is noted.
    dialogs.confirm = [this](const std::string& text, bool) {
      askedDialogs.push_back(text);
      return false;
    };
    dialogs.showShortcuts = [this](const std::vector<TShortcutRow>&) {
      askedDialogs.push_back("shortcuts");
    };
    ShowWindow();
  }
  // The menu items a key pressed on the active window raised, none of them handled yet.
  std::vector<TGadget*> ItemsRaisedBy(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
    ProcessPendingEvents();
    std::vector<TGadget*> items;
    // The sources are kept in queue order, and an item raised twice appears twice, so a key that
    // fires too often shows up.
    for (const TEvent& event : Waiting(EventGadgetAction)) items.push_back(event.source);
    // Dropping the events keeps the commands from running, so keys such as Ctrl+O can be tried
    // without opening anything.
    program.events = {};
    return items;
  }
  void Focus(TGadget* control) {
    GadgetWidget(control)->setFocus(Qt::TabFocusReason);
    // A hidden or disabled widget does not take the focus, and the keys pressed next would then
    // test something else. A failed assertion here leaves only this helper; the test itself goes
    // on.
    ASSERT_EQ(QApplication::focusWidget(), GadgetWidget(control));
  }
  std::string Title() { return DescribeGadget(Gadgets.mainWindow).text; }
};

bool Holds(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

TEST_F(MenusTest, EveryItemSitsInItsMenuWithItsTextAndKeys) {
  struct Case {
    TGadget* item;
    const char* menu;
    const char* text;
    // Keys the item must have. An item may have more than these, but one with an empty list must
    // have none.
    std::vector<std::string> keys;
  } cases[] = {
      {MenuItem("new character"), "&File", "New Character", {"Ctrl+N"}},
      {MenuItem("open character"), "&File", "Open Character...", {"Ctrl+O"}},
      {MenuItem("save character"), "&File", "Save Character", {"Ctrl+S"}},
      {MenuItem("save character as"), "&File", "Save Character As...", {"Ctrl+Shift+S"}},
      {MenuItem("export"), "&File", "Export...", {"Ctrl+E"}},
      {MenuItem("export options"), "&File", "Export Options...", {}},
      {MenuItem("quit"), "&File", "Quit", {"Ctrl+Q"}},
      {MenuItem("undo"), "&Edit", "Undo", {"Ctrl+Z"}},
      {MenuItem("redo"), "&Edit", "Redo", {"Ctrl+Shift+Z", "Ctrl+Y"}},
      {MenuItem("zoom in"), "&View", "Zoom In", {"Ctrl++", "Ctrl+="}},
      {MenuItem("zoom out"), "&View", "Zoom Out", {"Ctrl+-"}},
      // The program starts playing.
      {MenuItem("play or stop"), "&Animation", "Stop", {"Return", "Enter"}},
      {MenuItem("previous frame"), "&Animation", "Previous Frame", {","}},
      {MenuItem("next frame"), "&Animation", "Next Frame", {"."}},
      {MenuItem("previous part"), "&Character", "Previous Part", {"{"}},
      {MenuItem("next part"), "&Character", "Next Part", {"}"}},
      {MenuItem("previous cell"), "&Character", "Previous Cell", {"["}},
      {MenuItem("next cell"), "&Character", "Next Cell", {"]"}},
      {MenuItem("random look"), "&Character", "Random Look", {"Ctrl+R"}},
      {MenuItem("reset look"), "&Character", "Reset Look", {}},
      {MenuItem("crowd preview"), "&Character", "Crowd Preview...", {}},
      {MenuItem("change image set"), "&Image Set", "Change Image Set...", {}},
      {MenuItem("palettes and outfits"), "&Image Set", "Palettes and Outfits...", {}},
      {MenuItem("write drawing template"), "&Image Set", "Write Drawing Template...", {}},
      {MenuItem("new image set from drawing"), "&Image Set", "New Image Set from Drawing...", {}},
      {MenuItem("update from drawing"), "&Image Set", "Update from Drawing", {"F5"}},
      {MenuItem("follow the drawing"), "&Image Set", "Update When the Drawing Changes", {}},
      {MenuItem("edit drawing"), "&Image Set", "Edit Drawing", {}},
      {MenuItem("keyboard shortcuts"), "&Help", "Keyboard Shortcuts...", {}},
  };
  // Collected from the menu bar itself, so that the names and their order from left to right are
  // compared together.
  std::vector<std::string> menus;
  for (QAction* menu : static_cast<QMainWindow*>(window)->menuBar()->actions()) {
    menus.push_back(menu->text().toStdString());
  }
  EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&Edit", "&View", "&Animation", "&Character",
                                             "&Image Set", "&Help"}));
  for (const Case& c : cases) {
    // The item is described just below, so a missing one ends the test here with its name in the
    // message.
    ASSERT_NE(c.item, nullptr) << c.text;
    TGadgetInfo info = DescribeGadget(c.item);
    EXPECT_EQ(info.text, c.text);
    EXPECT_EQ(DescribeGadget(info.parent).text, c.menu) << c.text;
    std::vector<std::string> keys = ItemShortcuts(c.item);
    for (const std::string& key : c.keys) EXPECT_TRUE(Holds(keys, key)) << c.text << " " << key;
    if (c.keys.empty()) {
      EXPECT_TRUE(keys.empty()) << c.text;
    }
  }
  // Nothing to undo or redo yet.
  EXPECT_FALSE(ItemEnabled(MenuItem("undo")));
  EXPECT_FALSE(ItemEnabled(MenuItem("redo")));
}

// Each action can be reached: by its item, or by its button. No key is any two items'.
TEST_F(MenusTest, EveryActionIsReachableAndNoKeyServesTwo) {
  std::map<std::string, std::string> owner;  // key -> action
  for (const TAction& action : Actions()) {
    TGadget* item = MenuItem(action.id);
    // The action holds a pointer to a member of Gadgets, null when it has no button, so it is
    // tested before it is applied.
    TGadget* button = action.button ? Gadgets.*action.button : nullptr;
    EXPECT_TRUE(item || button) << action.id;
    // Ties the two sides together: an action that names a menu has an item there, and one without
    // a menu has none.
    EXPECT_EQ(item != nullptr, action.menu != nullptr) << action.id;
    // An action with only a button has no item whose keys could clash.
    if (!item) continue;
    for (const std::string& key : ItemShortcuts(item)) {
      // emplace leaves an existing entry alone, so on a clash fresh is false and at still points
      // to the first owner. The message can then name both actions.
      auto [at, fresh] = owner.emplace(key, action.id);
      EXPECT_TRUE(fresh) << key << " serves " << at->second << " and " << action.id;
    }
  }
  // An unknown id gives null and not some default action.
  EXPECT_EQ(FindAction("no such action"), nullptr);
}

TEST_F(MenusTest, EveryShortcutRunsItsCommand) {
  // The rows run in order on one document, each from the state the last one left. The zoom goes 1,
  // 2, 3, 2, the frame 0, 1, 0 and then round to 3, and the cell of head 1, 2, still 2, and back
  // to 1. A row put in between changes what the later ones must see.
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Looked at after the key has been handled. The last row also reads the undo text: stepping
    // below cell 0 changes nothing, so the newest undo step must still be the one for head.
    std::function<bool()> done;
  } cases[] = {
      {"Ctrl++ zooms in", Qt::Key_Plus, Qt::ControlModifier, [&] { return Doc.zoom == 2; }},
      {"Ctrl+= zooms in", Qt::Key_Equal, Qt::ControlModifier, [&] { return Doc.zoom == 3; }},
      {"Ctrl+- zooms out", Qt::Key_Minus, Qt::ControlModifier, [&] { return Doc.zoom == 2; }},
      {". steps on", Qt::Key_Period, {}, [&] { return View.frame->num == 1; }},
      {", steps back", Qt::Key_Comma, {}, [&] { return View.frame->num == 0; }},
      {", wraps to the last", Qt::Key_Comma, {}, [&] { return View.frame->num == 3; }},
      {"} picks the next part",
       Qt::Key_BraceRight,
       {},
       [&] { return Controls().part == 1 && View.part == "head"; }},
      {"] shows the next cell",
       Qt::Key_BracketRight,
       {},
       [&] { return Controls().stepper.value == 1 && Doc.look["head"].cell == 1; }},
      {"] again", Qt::Key_BracketRight, {}, [&] { return Controls().stepper.value == 2; }},
      {"] stops at the last cell",
       Qt::Key_BracketRight,
       {},
       [&] { return Controls().stepper.value == 2; }},
      {"[ shows the previous cell",
       Qt::Key_BracketLeft,
       {},
       [&] { return Doc.look["head"].cell == 1; }},
      {"{ picks the previous part, showing its cell",
       Qt::Key_BraceLeft,
       {},
       [&] { return View.part == "arm" && Controls().stepper.value == 0; }},
      {"{ stops at the first part", Qt::Key_BraceLeft, {}, [&] { return Controls().part == 0; }},
      {"[ stops at cell 0",
       Qt::Key_BracketLeft,
       {},
       [&] { return Controls().stepper.value == 0 && UndoText(editor) == "Undo Cell of head"; }},
  };
  for (const Case& c : cases) {
    Key(c.key, c.modifiers);
    EXPECT_TRUE(c.done()) << c.what;
    // The widgets show what the keys changed.
    EXPECT_EQ(SelectedItem(Gadgets.partCombo), Controls().part) << c.what;
    EXPECT_EQ(GadgetValue(Gadgets.cellStepper), Controls().stepper.value) << c.what;
  }

  // The keys of commands that other tests follow further raise their items (which the
  // dispatch runs: app/dispatch_test.cpp).
  struct Raised {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* action;
  } raised[] = {
      {Qt::Key_N, Qt::ControlModifier, "new character"},
      {Qt::Key_O, Qt::ControlModifier, "open character"},
      {Qt::Key_S, Qt::ControlModifier, "save character"},
      {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "save character as"},
      {Qt::Key_Z, Qt::ControlModifier, "undo"},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "redo"},
      {Qt::Key_Y, Qt::ControlModifier, "redo"},
      {Qt::Key_R, Qt::ControlModifier, "random look"},
      {Qt::Key_E, Qt::ControlModifier, "export"},
  };
  // With nothing to undo or redo their items are disabled, and so are their keys.
  StartHistory(editor);
  // Carries the emptied history over to the menu items, which disables them. Qt does not fire the
  // shortcut of a disabled action, so the keys raise nothing.
  ShowControls(context);
  EXPECT_TRUE(ItemsRaisedBy(Qt::Key_Z, Qt::ControlModifier).empty());
  EXPECT_TRUE(ItemsRaisedBy(Qt::Key_Y, Qt::ControlModifier).empty());
  for (const Raised& r : raised) {
    // As the history would have them after an edit and an undo.
    SetItemEnabled(MenuItem("undo"), true);
    // The history is still empty, so the items are enabled by hand; otherwise the rows for undo
    // and redo would raise nothing.
    SetItemEnabled(MenuItem("redo"), true);
    // Compared with a list of exactly one item, so Ctrl+Shift+Z must raise redo and not undo along
    // with it.
    EXPECT_EQ(ItemsRaisedBy(r.key, r.modifiers), std::vector{MenuItem(r.action)}) << r.action;
  }
}

TEST_F(MenusTest, QuitGoesThroughTheExitProcedure) {
  // An edit made through Apply counts as unsaved, which is what makes quitting ask first.
  Apply(editor, "Cell of arm", [&](TDocument& doc) { doc.look["arm"].cell = 1; });
  Key(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(askedDialogs, std::vector<std::string>{"Character has not been saved. Exit?"});
  // The scripted answer was no, so the program must stay open.
  EXPECT_FALSE(context.exit.requested);
  MarkSaved(editor);
  Key(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(context.exit.requested);
  // Still the one question from the first try: once the character is marked as saved, quitting
  // asks nothing.
  EXPECT_EQ(askedDialogs.size(), 1u);
}

TEST_F(MenusTest, EnterOnTheClickedCanvasPlaysAndStops) {
  // A delay of 0 or less means stopped and a positive one playing. ShowControls then brings the
  // menu item in line with the stopped state.
  View.frameDelay = -1;
  ShowControls(context);
  // Enter elsewhere is not the canvas's.
  Focus(Gadgets.playButton);
  Key(Qt::Key_Return);
  EXPECT_LE(View.frameDelay, 0);

  // The click is what gives the canvas the keyboard; the Return after it plays only because of
  // that.
  QTest::mouseClick(GadgetWidget(Gadgets.canvas), Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), GadgetWidget(Gadgets.canvas));
  Key(Qt::Key_Return);
  EXPECT_GT(View.frameDelay, 0);
  EXPECT_EQ(DescribeGadget(MenuItem("play or stop")).text, "Stop");
  // Enter on the keypad is a key of its own in Qt, apart from Return, so it is tried separately,
  // and it stops what Return started.
  Key(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_LE(View.frameDelay, 0);
  EXPECT_EQ(DescribeGadget(MenuItem("play or stop")).text, "Play");
}

TEST_F(MenusTest, AFocusedControlKeepsTheKeysItUses) {
  // None of the characters typed below begins this name or a part's name, so searching by typing
  // leaves both selections where they are.
  View.anim->name = "run";
  Doc.animations = {View.anim};
  View.row = 0;
  View.frameDelay = -1;
  ShowControls(context);

  // Lists and combos type to search: plain character keys and Enter stay with them.
  for (TGadget* control : {Gadgets.animList, Gadgets.partCombo}) {
    Focus(control);
    for (Qt::Key key : {Qt::Key_Period, Qt::Key_Comma, Qt::Key_BraceRight, Qt::Key_BracketRight,
                        Qt::Key_Return}) {
      Key(key);
      // Any of these values would have moved if a key had slipped past the control to its menu
      // item.
      EXPECT_EQ(View.frame->num, 0) << key;
      EXPECT_EQ(Controls().part, 0) << key;
      EXPECT_EQ(Controls().stepper.value, 0) << key;
      EXPECT_LE(View.frameDelay, 0) << key;
    }
    // Keys with Ctrl are still the window's.
    Key(Qt::Key_Equal, Qt::ControlModifier);
  }
  // One Ctrl+= for each of the two controls: 1 to 2 to 3.
  EXPECT_EQ(Doc.zoom, 3);
  EXPECT_EQ(View.row, 0);

  // The stepper and the slider keep their arrow keys; the window's character keys still work.
  Focus(Gadgets.cellStepper);
  Key(Qt::Key_Right);
  // The arrow key is the stepper's own and takes the cell from 0 to 1; the bracket then goes to
  // the menu item and takes it on to 2.
  EXPECT_EQ(Controls().stepper.value, 1);
  Key(Qt::Key_BracketRight);
  EXPECT_EQ(Controls().stepper.value, 2);
  Focus(Gadgets.speedSlider);
  Key(Qt::Key_Right);
  // Right moves the slider from 0 to 1, and handling its event sets the speed to match. The full
  // stop typed next is no use to a slider, so it steps the frame from 0 to 1.
  EXPECT_EQ(View.speed, 1);
  Key(Qt::Key_Period);
  EXPECT_EQ(View.frame->num, 1);
}

TEST_F(MenusTest, TheTitleNamesTheCharacterFileAndMarksUnsavedChanges) {
  const std::string program = " \u2014 Korvel's Character Maker [Tamsk Edition]";
  // The name shown before the character has a file.
  EXPECT_EQ(Title(), "Untitled" + program);
  Key(Qt::Key_BracketRight);
  // Stepping the cell edits the character, and the star goes right after the name.
  EXPECT_EQ(Title(), "Untitled*" + program);
  // As a save leaves it.
  Doc.path = "/home/someone/heroes/hero.character";
  MarkSaved(editor);
  // A frame step changes nothing in the character, so the title after it has the file name and no
  // star.
  Key(Qt::Key_Period);
  EXPECT_EQ(Title(), "hero.character" + program);
  // Takes the cell from 1 back to 0, an edit after the saved point, so the star returns.
  Key(Qt::Key_BracketLeft);
  EXPECT_EQ(Title(), "hero.character*" + program);
  // Undone back to the saved point, nothing is unsaved.
  UndoCommand(editor);
  ShowControls(context);
  EXPECT_EQ(Title(), "hero.character" + program);
  // Zoom and frame steps are no edits of the character.
  MarkSaved(editor);
  // The zoom changes the view of the document and not the character, so no star may appear.
  Key(Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(Title(), "hero.character" + program);
}

TEST_F(MenusTest, KeyboardShortcutsListsEveryKeyOfTheMenus) {
  std::vector<TShortcutRow> shown;
  // Replaces the recorder from SetUp, because this test needs the rows themselves and not just the
  // fact that the dialog was asked for.
  dialogs.showShortcuts = [&shown](const std::vector<TShortcutRow>& rows) { shown = rows; };
  // Chosen with the mouse, as the item has no keys.
  for (QAction* item : window->findChildren<QAction*>()) {
    // Triggering the Qt action takes the same way as a click: it raises an event, which waits
    // until the loop below handles it.
    if (item->text() == "Keyboard Shortcuts...") item->trigger();
  }
  ProcessPendingEvents();
  while (auto event = TakeEvent(program.events)) HandleEvent(context, *event);
  // Order counts: the rows follow the menus from left to right and top to bottom. An item without
  // keys, such as Export Options, has no row, and several keys for one item are joined with "or".
  // The row for playing has a fixed name, while its menu item changes between Play and Stop.
  EXPECT_EQ(shown, (std::vector<TShortcutRow>{
                       {"New Character", "Ctrl+N"},
                       {"Open Character...", "Ctrl+O"},
                       {"Save Character", "Ctrl+S"},
                       {"Save Character As...", "Ctrl+Shift+S"},
                       {"Export...", "Ctrl+E"},
                       {"Quit", "Ctrl+Q"},
                       {"Undo", "Ctrl+Z"},
                       {"Redo", "Ctrl+Shift+Z or Ctrl+Y"},
                       {"Zoom In", "Ctrl++ or Ctrl+="},
                       {"Zoom Out", "Ctrl+-"},
                       {"Play / Stop", "Enter on the canvas"},
                       {"Previous Frame", ","},
                       {"Next Frame", "."},
                       {"Edit Pose", "P"},
                       {"Onion Skin", "O"},
                       {"Nudge Joint Left", "Left on the canvas"},
                       {"Nudge Joint Right", "Right on the canvas"},
                       {"Nudge Joint Up", "Up on the canvas"},
                       {"Nudge Joint Down", "Down on the canvas"},
                       {"Insert Frame", "Insert"},
                       {"Delete Frame", "Ctrl+Delete"},
                       {"Move Frame Earlier", "Ctrl+,"},
                       {"Move Frame Later", "Ctrl+."},
                       {"Save Animation", "Ctrl+Alt+S"},
                       {"Previous Part", "{"},
                       {"Next Part", "}"},
                       {"Previous Cell", "["},
                       {"Next Cell", "]"},
                       {"Random Look", "Ctrl+R"},
                       {"Update from Drawing", "F5"},
                   }));
}

// The user guide's table of keys is the dialog's list.
TEST(MenusGuide, TheReadmeListsTheSameKeysAsTheShortcutsDialog) {
  // The guide is found from the data directory set at build time, so the test does not depend on
  // the directory it is run from.
  std::ifstream readme(std::string(CHARMAKER_DATA_DIR) + "/../README.md");
  ASSERT_TRUE(readme);
  std::string line;
  // Reads on until the header of the table, which must match to the letter. If it is not there the
  // file runs out, no rows are collected and the comparison at the end fails.
  while (std::getline(readme, line) && line != "| action | keys |") {
  }
  std::getline(readme, line);  // the rule under the header
  std::vector<TShortcutRow> rows;
  // The table ends at the first line that does not begin with a bar and a space.
  while (std::getline(readme, line) && line.rfind("| ", 0) == 0) {
    // The guide sets its keys between backquotes and the dialog does not, so they are removed
    // before the line is cut up.
    std::erase(line, '`');
    size_t middle = line.find(" | ");
    // For "| Undo | Ctrl+Z |", 17 characters long, middle is 6: the name is the 4 characters from
    // 2, and the keys start at 9 and run for 17 - 6 - 5 = 6. The 5 is the separator's three
    // characters and the closing space and bar.
    rows.emplace_back(line.substr(2, middle - 2),
                      line.substr(middle + 3, line.size() - middle - 5));
  }
  // Compared as whole lists, so a row missing from either side, a different wording or a different
  // order fails. A changed shortcut therefore needs its line in the guide changed too.
  EXPECT_EQ(rows, ShortcutRows());
}
