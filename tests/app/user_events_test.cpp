// What the user's actions on the real widgets put into the program's queue, and what the
// program's own changes do not.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "app/control_sync.h"
#include "model/controls.h"
#include "tests/app/app_fixture.h"
#include "ui/gui_qt.h"

namespace {
// A main window over a small document: three parts, one animation in the list and "arm" on show.
// Tests act on the real widgets, then read the program's queue through Raised, or let the program
// handle it with HandleWaiting.
struct UserEventsTest : AppTest {
  std::shared_ptr<TAnim> walk = std::make_shared<TAnim>(), run = std::make_shared<TAnim>();
  void SetUp() override {
    AppTest::SetUp();
    auto strip = std::make_shared<TImageStrip>();
    // Three cells give the cell stepper its range of 0 to 2. The three parts share this one strip.
    strip->cells.resize(3);
    for (const char* part : {"arm", "head", "leg"}) Doc.imageset.strips[part] = strip;
    View.part = "arm";
    View.anim = walk;
    Doc.animations = {walk};
    BuildMainWindow(context);
    ProcessPendingEvents();
    // Building the window may raise events of its own. They are dropped here so that a test counts
    // only what it causes.
    program.events = {};
  }
  // The window is on screen and whatever the window system asked for after building has
  // come; the queue is empty again.
  void PaintsAfterBuildingAreOver() {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(GadgetWidget(Gadgets.mainWindow)));
    Settle();
    program.events = {};
  }
  // The program's queue after the toolkit handled what the user did.
  std::vector<TEvent> Raised(int32_t id) {
    // Toolkit events must be delivered before the program's queue can show their effect. Looking
    // takes nothing out: a HandleWaiting afterwards still finds the same events.
    ProcessPendingEvents();
    return Waiting(id);
  }
};

QListWidget* List() {
  return static_cast<QListWidget*>(GadgetWidget(Gadgets.animList));
}

// The point is in the coordinates of the list's viewport, so clicks at it go to viewport() and not
// to the list widget itself.
QPoint RowCentre(int row) {
  return List()->visualItemRect(List()->item(row)).center();
}
}  // namespace

TEST_F(UserEventsTest, ButtonClicksRaiseActionsOfTheirButton) {
  for (TGadget* button : {Gadgets.zoomInButton, Gadgets.exportButton, Gadgets.stopButton}) {
    program.events = {};
    QTest::mouseClick(GadgetWidget(button), Qt::LeftButton);
    std::vector<TEvent> actions = Raised(EventGadgetAction);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].source, button);
  }
}

TEST_F(UserEventsTest, PickingAnotherPartRaisesAnActionButTheProgramsSelectionDoesNot) {
  // Ends on item 0, so that the Down key below moves to item 1.
  SelectItem(Gadgets.partCombo, 2);
  SelectItem(Gadgets.partCombo, 0);
  EXPECT_TRUE(Raised(EventGadgetAction).empty());
  QTest::keyClick(GadgetWidget(Gadgets.partCombo), Qt::Key_Down);
  std::vector<TEvent> actions = Raised(EventGadgetAction);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].source, Gadgets.partCombo);
  EXPECT_EQ(actions[0].data, 1);
  HandleWaiting();
  EXPECT_EQ(Controls().part, 1);
}

TEST_F(UserEventsTest, StepperStepsByOneWithinItsRangeAndIsSilentAtTheEnds) {
  // Three cells make 2 the top value, so a click on the up arrow has nowhere to go.
  Doc.look[View.part].cell = 2;  // the stepper at the top of 0..2
  ShowControls(context);
  EXPECT_TRUE(Raised(EventGadgetAction).empty());
  QList<QToolButton*> arrows = GadgetWidget(Gadgets.cellStepper)->findChildren<QToolButton*>();
  ASSERT_EQ(arrows.size(), 2);
  // The arrows are told apart by their direction, as the order in which findChildren returns them
  // is not relied on.
  QToolButton* down = arrows[0]->arrowType() == Qt::LeftArrow ? arrows[0] : arrows[1];
  QToolButton* up = down == arrows[0] ? arrows[1] : arrows[0];

  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_TRUE(Raised(EventGadgetAction).empty()) << "no wrap past the top";
  QTest::mouseClick(down, Qt::LeftButton);
  // The value goes from 2 to 1 to 0 before the program takes anything, so the one waiting action
  // must carry 0, the latest value.
  QTest::mouseClick(down, Qt::LeftButton);
  std::vector<TEvent> actions = Raised(EventGadgetAction);
  ASSERT_EQ(actions.size(), 1u) << "two steps merge into one waiting action";
  EXPECT_EQ(actions[0].data, 0);
  HandleWaiting();
  EXPECT_EQ(Controls().stepper.value, 0);
  QTest::mouseClick(down, Qt::LeftButton);
  EXPECT_TRUE(Raised(EventGadgetAction).empty()) << "no wrap past the bottom";
  EXPECT_EQ(GadgetValue(Gadgets.cellStepper), 0);
}

TEST_F(UserEventsTest, SliderDraggedWhileACommandRunsLeavesOneActionWithTheLastValue) {
  auto* slider = static_cast<QSlider*>(GadgetWidget(Gadgets.speedSlider));
  // The export's requester stands for any slow command; the user moves the slider meanwhile.
  dialogs.saveFileOfTypes = [slider](const std::string&, const std::vector<TFileType>&) {
    // The keys arrive while HandleEvent is still inside the export command, so nothing takes the
    // slider's changes from the queue in between.
    for (int k = 0; k < 100; ++k) QTest::keyClick(slider, Qt::Key_Right);
    return std::string();
  };
  HandleEvent(context, {EventGadgetAction, Gadgets.exportButton, 0, nullptr});
  std::vector<TEvent> actions = Raised(EventGadgetAction);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].source, Gadgets.speedSlider);
  EXPECT_EQ(actions[0].data, 100);
  HandleWaiting();
  EXPECT_EQ(View.speed, 100);
  EXPECT_EQ(slider->value(), 100) << "the user's value is not undone";

  // A value set by the program moves the slider too, but must not come back as if the user had
  // moved it.
  View.speed = 5;
  ShowControls(context);
  EXPECT_EQ(slider->value(), 5);
  EXPECT_TRUE(Raised(EventGadgetAction).empty());
}

TEST_F(UserEventsTest, ListSelectionCarriesTheItemsAnimationAndEmptySpaceClearsIt) {
  Doc.animations.push_back(run);
  ShowControls(context);
  EXPECT_TRUE(Raised(EventGadgetSelect).empty());

  QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(1));
  std::vector<TEvent> selects = Raised(EventGadgetSelect);
  ASSERT_EQ(selects.size(), 1u);
  EXPECT_EQ(selects[0].data, 1);
  EXPECT_EQ(selects[0].extra, run);
  HandleWaiting();
  EXPECT_EQ(View.row, 1);

  // This point lies below the two rows, so the click hits no item and the selection is cleared:
  // row -1 and no animation.
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(5, 55));
  selects = Raised(EventGadgetSelect);
  ASSERT_EQ(selects.size(), 1u);
  EXPECT_EQ(selects[0].data, -1);
  EXPECT_EQ(selects[0].extra, nullptr);
  HandleWaiting();
  EXPECT_EQ(View.row, -1);
  EXPECT_EQ(SelectedItem(Gadgets.animList), -1);
}

TEST_F(UserEventsTest, ASelectionOfARowRemovedSinceLeavesNothingSelected) {
  Doc.animations.push_back(run);
  ShowControls(context);
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(1));
  ASSERT_EQ(Raised(EventGadgetSelect).size(), 1u);
  // A command handled before the selection removes that row.
  Doc.animations.pop_back();
  // The list now has one row, while the waiting event still names row 1. Handling it must not
  // select a row that is gone or change the animation on show.
  ShowControls(context);
  const auto shown = View.anim;
  HandleWaiting();
  EXPECT_EQ(View.row, -1);
  EXPECT_EQ(View.anim, shown) << "nothing selected";
}

TEST_F(UserEventsTest, DoubleClickOnAnItemRaisesAnActionOfTheList) {
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(0));
  // The single click before it only selects, so the double click alone accounts for the one
  // action.
  QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(0));
  std::vector<TEvent> actions = Raised(EventGadgetAction);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].source, Gadgets.animList);
}

TEST_F(UserEventsTest, ClosingTheWindowOnlyAsksAndTheWindowStays) {
  QWidget* window = GadgetWidget(Gadgets.mainWindow);
  // close() returns false because the widget refuses the close event. The request reaches the
  // program as EventWindowClose, and the window stays until the program acts on it.
  EXPECT_FALSE(window->close());
  ASSERT_EQ(Raised(EventWindowClose).size(), 1u);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(UserEventsTest, TheApplicationsQuitRequestBecomesAppTerminate) {
  QEvent quit(QEvent::Quit);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
  QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
  EXPECT_EQ(Raised(EventAppTerminate).size(), 1u);
}

TEST_F(UserEventsTest, TicksNeverPileUp) {
  // Integer division makes this 16 ms.
  TGadget* timer = StartTimer(1000 / 60);
  // Several ticks come while nothing takes them.
  ASSERT_TRUE(QTest::qWaitFor(
      [this] {
        std::vector<TEvent> ticks = Raised(EventTimerTick);
        // A tick that finds another still waiting is added to that one's data, so data reaches 4
        // after about four intervals while the queue holds a single event.
        return !ticks.empty() && ticks[0].data >= 4;
      },
      10000));
  std::vector<TEvent> ticks = Waiting(EventTimerTick);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].source, timer);
  EXPECT_GE(ticks[0].data, 4);
}

TEST_F(UserEventsTest, RedrawRequestsComeBackAsOnePaintAndThePresentRaisesNone) {
  PaintsAfterBuildingAreOver();
  RequestRedraw(Gadgets.canvas);
  RequestRedraw(Gadgets.canvas);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Raised(EventGadgetPaint).empty(); }));
  // Gives a second paint the time to arrive, so that a count of one means the two requests were
  // merged.
  Settle();
  std::vector<TEvent> paints = Raised(EventGadgetPaint);
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_EQ(paints[0].source, Gadgets.canvas);
  HandleWaiting();
  Settle();
  EXPECT_TRUE(Raised(EventGadgetPaint).empty()) << "painting must not ask for another paint";
}

TEST_F(UserEventsTest, EveryHandledActionRequestsOneCanvasPaint) {
  PaintsAfterBuildingAreOver();
  HandleEvent(context, {EventGadgetAction, Gadgets.playButton, 0, nullptr});
  HandleEvent(context, {EventGadgetAction, Gadgets.stopButton, 0, nullptr});
  // Each handled action has already passed its redraw on to the canvas, and the two requests meet
  // in one paint.
  EXPECT_FALSE(View.redraw);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Raised(EventGadgetPaint).empty(); }));
  Settle();
  EXPECT_EQ(Raised(EventGadgetPaint).size(), 1u);
}
