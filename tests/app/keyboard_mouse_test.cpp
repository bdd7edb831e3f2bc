// The keyboard and the mouse on the real window, as the user guide describes them: key
// events go through the window to whichever control has the focus.
#include <QApplication>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <optional>

#include "app/control_sync.h"
#include "model/controls.h"
#include "tests/app/app_fixture.h"
#include "tests/commands/command_fixture.h"
#include "ui/gui_qt.h"

namespace {
// Each test starts from the same small document: three parts of three cells each, so cell numbers
// run 0 to 2, and one animation that is both shown and listed.
struct KeyboardMouseTest : AppTest {
  void SetUp() override {
    AppTest::SetUp();
    GiveParts(editor, {{"arm", 3}, {"head", 3}, {"leg", 3}});
    View.anim = std::make_shared<TAnim>();
    Doc.animations = {View.anim};
    ShowWindow();
  }
  // A key pressed and released while the window is active, its events left waiting.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // The key goes to the native window and not to a chosen widget, so the focus decides who gets
    // it and the menu shortcuts get their chance first.
    QTest::keyClick(window->windowHandle(), key, modifiers);
  }
  // The one event of id the toolkit raised since the queue was last emptied, if exactly one.
  std::optional<TEvent> RaisedOne(int32_t id) {
    // Qt's pending work has to run before the queue is read, or an event still on its way would be
    // missed.
    ProcessPendingEvents();
    std::vector<TEvent> found = Waiting(id);
    // Empties the queue of every kind of event, not just those of id, so the next call counts from
    // nothing. The events are dropped unhandled, so the program never acts on them. None and
    // several both come back as nullopt.
    program.events = {};
    if (found.size() != 1) return std::nullopt;
    return found[0];
  }
};

// Notches of 120 eighths of a degree; positive turns away from the user.
void Wheel(QWidget* widget, int angle) {
  QPoint at = widget->rect().center();
  QWheelEvent event(at, widget->mapToGlobal(at), {}, {0, angle}, Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
  // sendEvent delivers at once and straight to the widget, so neither the focus nor the real
  // pointer position matters.
  QApplication::sendEvent(widget, &event);
}
}  // namespace

TEST_F(KeyboardMouseTest, StepperStepsWithArrowKeysAndWheelExactlyAsWithItsArrows) {
  // Writing to the document does not move the widget; ShowControls carries the value over to the
  // stepper.
  Doc.look[View.part].cell = 1;  // the stepper at 1 of 0..2
  ShowControls(context);
  QWidget* stepper = GadgetWidget(Gadgets.cellStepper);
  QList<QToolButton*> arrows = stepper->findChildren<QToolButton*>();
  ASSERT_EQ(arrows.size(), 2);
  // The arrow is told by its direction, so the test does not depend on the order in which the two
  // buttons were created.
  QToolButton* down = arrows[0]->arrowType() == Qt::LeftArrow ? arrows[0] : arrows[1];
  // A click on an arrow steps and hands the keyboard to the stepper as a whole.
  QTest::mouseClick(down, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), stepper);

  // The rows build on each other, as each starts from the value the last one left: 1 to 0, 1, 2,
  // still 2, 1, 0, still 0, 1, 0, still 0, 1. Moving or dropping a row changes what the later ones
  // must expect. The first input is empty because its click was made above, before the loop.
  struct Case {
    const char* what;
    std::function<void()> input;
    int value;  // -1: at the end of the range, nothing is raised
  } cases[] = {
      {"click on the left arrow", [&] {}, 0},
      {"Right", [this] { Press(Qt::Key_Right); }, 1},
      {"Up", [this] { Press(Qt::Key_Up); }, 2},
      {"Right at the top", [this] { Press(Qt::Key_Right); }, -1},
      {"Left", [this] { Press(Qt::Key_Left); }, 1},
      {"Down", [this] { Press(Qt::Key_Down); }, 0},
      {"Down at the bottom", [this] { Press(Qt::Key_Down); }, -1},
      {"wheel one notch away", [stepper] { Wheel(stepper, 120); }, 1},
      {"wheel two notches back, stopping at 0", [stepper] { Wheel(stepper, -240); }, 0},
      {"half a notch", [stepper] { Wheel(stepper, 60); }, -1},
      {"the other half", [stepper] { Wheel(stepper, 60); }, 1},
  };
  for (const Case& c : cases) {
    c.input();
    ProcessPendingEvents();
    // Waiting only looks at the queue, so the same events are still there to be handled below.
    std::vector<TEvent> actions = Waiting(EventGadgetAction);
    if (c.value < 0) {
      EXPECT_TRUE(actions.empty()) << c.what;
      continue;
    }
    // One input makes one event however far it steps: the wheel turned back two notches from 1
    // stops at 0 and still raises a single action.
    ASSERT_EQ(actions.size(), 1u) << c.what;
    EXPECT_EQ(actions[0].source, Gadgets.cellStepper) << c.what;
    while (auto event = TakeEvent(program.events)) HandleEvent(context, *event);
    EXPECT_EQ(Controls().stepper.value, c.value) << c.what;
    // The document changes only once the event is handled, so the control state and the document
    // are both compared after the queue is drained.
    EXPECT_EQ(PartLookOf(Doc.look, View.part).cell, c.value) << c.what;
  }
}

TEST_F(KeyboardMouseTest, TabVisitsEveryControlOnceAndShiftTabGoesBack) {
  const TWindowGadgets& g = Gadgets;
  std::vector<TGadget*> order = {
      g.zoomInButton,    g.zoomOutButton, g.partCombo,     g.cellStepper,      g.colorButton,
      g.imageSetButton,  g.animList,      g.addAnimButton, g.deleteAnimButton, g.prevFrameButton,
      g.nextFrameButton, g.playButton,    g.stopButton,    g.speedSlider,      g.exportButton};
  GadgetWidget(order[0])->setFocus(Qt::OtherFocusReason);
  // The last round, k = 15, takes 15 % 15 = 0 and so checks that Tab wraps from the export button
  // to the first control.
  for (size_t k = 1; k <= order.size(); ++k) {
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), GadgetWidget(order[k % order.size()])) << "Tab " << k;
  }
  // The focus is back on the first control here, so the first Shift+Tab must wrap to the last. The
  // condition tests k before lowering it, which lets the unsigned index reach 0 and stop there.
  for (size_t k = order.size(); k-- > 0;) {
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), GadgetWidget(order[k])) << "Shift+Tab to " << k;
  }
}

TEST_F(KeyboardMouseTest, KeysOnTheFocusedControlRaiseWhatTheMouseWould) {
  // With a second animation and row 0 chosen, Down in the list has somewhere to go and Up can come
  // back.
  Doc.animations.push_back(std::make_shared<TAnim>());
  View.row = 0;
  ShowControls(context);
  const TWindowGadgets& g = Gadgets;
  struct Case {
    TGadget* control;
    Qt::Key key;
    int32_t id;
    // The item index for the combo and the list, the position for the slider, 0 for a button. The
    // slider's rows add up: 0, 1, 2, then a page of 10 to 12, 11, 10, and a page back to 0.
    int32_t data;
  } cases[] = {
      {g.playButton, Qt::Key_Space, EventGadgetAction, 0},
      {g.zoomOutButton, Qt::Key_Space, EventGadgetAction, 0},
      {g.partCombo, Qt::Key_Down, EventGadgetAction, 1},
      {g.partCombo, Qt::Key_Up, EventGadgetAction, 0},
      {g.animList, Qt::Key_Down, EventGadgetSelect, 1},
      {g.animList, Qt::Key_Up, EventGadgetSelect, 0},
      {g.speedSlider, Qt::Key_Right, EventGadgetAction, 1},
      {g.speedSlider, Qt::Key_Up, EventGadgetAction, 2},
      {g.speedSlider, Qt::Key_PageUp, EventGadgetAction, 12},
      {g.speedSlider, Qt::Key_Left, EventGadgetAction, 11},
      {g.speedSlider, Qt::Key_Down, EventGadgetAction, 10},
      {g.speedSlider, Qt::Key_PageDown, EventGadgetAction, 0},
  };
  for (const Case& c : cases) {
    GadgetWidget(c.control)->setFocus(Qt::TabFocusReason);
    Press(c.key);
    // RaisedOne discards the event, so the program runs nothing between rows; the positions the
    // later rows rely on are kept by the widgets themselves.
    std::optional<TEvent> event = RaisedOne(c.id);
    ASSERT_TRUE(event) << DescribeGadget(c.control).text << " key " << c.key;
    EXPECT_EQ(event->source, c.control) << DescribeGadget(c.control).text << " key " << c.key;
    EXPECT_EQ(event->data, c.data) << DescribeGadget(c.control).text << " key " << c.key;
  }
}

TEST_F(KeyboardMouseTest, AClickBesideTheSlidersThumbPutsTheThumbThere) {
  auto* slider = static_cast<QSlider*>(GadgetWidget(Gadgets.speedSlider));
  // Three quarters along a range of 0 to 999 is about 750. The bounds below leave 100 on either
  // side for the thumb's width and the style's margins.
  QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, 12));
  std::optional<TEvent> action = RaisedOne(EventGadgetAction);
  ASSERT_TRUE(action);
  EXPECT_EQ(action->source, Gadgets.speedSlider);
  EXPECT_GT(action->data, 650);
  EXPECT_LT(action->data, 850);
  EXPECT_EQ(slider->value(), action->data);
}

// Presses typed faster than the program handles them wait in the queue: each one still counts,
// and in the order it came.
TEST_F(KeyboardMouseTest, QuickPressesOfMenuKeysEachRunInTheirOrder) {
  // A button has no use for the bracket keys, while a focused list or combo would keep them from
  // the menu.
  GadgetWidget(Gadgets.zoomInButton)->setFocus(Qt::OtherFocusReason);
  auto handleAll = [&] {
    ProcessPendingEvents();
    while (auto event = TakeEvent(program.events)) HandleEvent(context, *event);
  };
  auto cell = [&] { return PartLookOf(Doc.look, View.part).cell; };
  ASSERT_FALSE(View.part.empty());
  // Each press is handled before the next, making two separate edits, 0 to 1 and 1 to 2, for the
  // undos to take back.
  Press(Qt::Key_BracketRight);
  handleAll();
  Press(Qt::Key_BracketRight);
  handleAll();
  ASSERT_EQ(cell(), 2);

  Press(Qt::Key_Z, Qt::ControlModifier);
  // Both presses are made before either is handled, so two events must wait side by side and not
  // be merged into one.
  Press(Qt::Key_Z, Qt::ControlModifier);
  ProcessPendingEvents();
  EXPECT_EQ(Waiting(EventGadgetAction).size(), 2u);
  handleAll();
  EXPECT_EQ(cell(), 0) << "two quick Ctrl+Z undo two steps";

  Press(Qt::Key_BracketRight);
  handleAll();
  Press(Qt::Key_BracketRight);
  handleAll();
  ASSERT_EQ(cell(), 2);
  Press(Qt::Key_Z, Qt::ControlModifier);
  Press(Qt::Key_BracketRight);
  Press(Qt::Key_Z, Qt::ControlModifier);
  ProcessPendingEvents();
  std::vector<TEvent> actions = Waiting(EventGadgetAction);
  ASSERT_EQ(actions.size(), 3u);
  // The final cell alone would not prove the order: undo, undo, next cell also ends at 1 (2, 1, 0,
  // 1). The sources are therefore compared one by one.
  EXPECT_EQ(actions[0].source, MenuItem("undo"));
  EXPECT_EQ(actions[1].source, MenuItem("next cell"));
  EXPECT_EQ(actions[2].source, MenuItem("undo"));
  handleAll();
  EXPECT_EQ(cell(), 1) << "undo to 1, next cell to 2, undo to 1";
}
