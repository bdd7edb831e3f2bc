/*
 * Builds the main window over a small document and checks what a user would find: each control's
 * kind, parent, place and label, the window's position and resizing, and the contents the controls
 * open with. WindowControls lists the gadgets in creation order, and the tests use positions in
 * that list, as do the parent numbers in expectedControls. A control added or moved in the
 * creation order therefore shifts the numbers used throughout. The fixture leaves the event queue
 * as building left it, so that one test can show that building raised no actions or selections.
 */
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QStatusBar>

#include "model/controls.h"
#include "raster/draw.h"
#include "tests/app/app_fixture.h"
#include "ui/gui_qt.h"

namespace {
struct MainWindowTest : AppTest {
  void SetUp() override {
    AppTest::SetUp();
    // Only the part names matter to these tests, so the strips are left null.
    for (const char* part : {"arm", "Zeta", "leg"}) Doc.imageset.strips[part] = nullptr;
    View.anim = std::make_shared<TAnim>();
    View.anim->name = "default";
    Doc.animations = {View.anim};
    // Cell 0 with the tint 10, 20, 30, which the colour swatch is expected to show.
    Doc.look["Zeta"] = {0, 10, 20, 30};
    View.part = "Zeta";    // the first part, as start-up shows it
    StartHistory(editor);  // as start-up leaves it: nothing unsaved
    // The document and the view are filled first, because the controls take their opening contents
    // from them.
    BuildMainWindow(context);
    ProcessPendingEvents();
  }
};

struct TExpected {
  TGadgetKind kind;
  // A parent stands before its children in the table, so its gadget is already known by position:
  // Zoom + names 2, the Display options group.
  int parent;  // position in this table, -1 for the desktop
  int x, y, width, height;
  const char* text;
};

using K = TGadgetKind;
// Creation order, places relative to the parent's client area.
const TExpected expectedControls[] = {
    {K::Window, -1, 0, 0, 640, 480, "Untitled \u2014 Korvel's Character Maker [Tamsk Edition]"},
    {K::Canvas, 0, 210, 5, 430, 470, ""},
    {K::GroupPanel, 0, 5, 5, 200, 55, "Display options"},
    {K::Button, 2, 96, 5, 91, 24, "Zoom +"},
    {K::Button, 2, 5, 5, 91, 24, "Zoom -"},
    {K::GroupPanel, 0, 5, 70, 200, 130, "Character Options"},
    {K::Combo, 5, 5, 5, 142, 24, ""},
    {K::Stepper, 5, 148, 5, 44, 22, ""},
    {K::Button, 5, 5, 40, 152, 24, "Color"},
    {K::Panel, 5, 162, 40, 24, 24, ""},
    {K::Button, 5, 5, 85, 182, 24, "Change image set..."},
    {K::GroupPanel, 0, 5, 210, 200, 230, "Animation"},
    {K::List, 11, 5, 5, 182, 60, ""},
    {K::Button, 11, 5, 66, 91, 24, "Add anim...."},
    {K::Button, 11, 96, 66, 91, 24, "Delete anim."},
    {K::Button, 11, 5, 100, 91, 24, "< Prev. frame"},
    {K::Button, 11, 96, 100, 91, 24, "Next frame >"},
    {K::Button, 11, 5, 130, 91, 24, "Play"},
    {K::Button, 11, 96, 130, 91, 24, "Stop"},
    {K::Label, 11, 5, 165, 182, 16, "Animation speed:"},
    {K::Trackbar, 11, 5, 180, 182, 24, ""},
    {K::Button, 0, 5, 450, 200, 24, "Export..."},
};

// The window and its controls, in creation order: every gadget but the menus and the timer.
std::vector<TGadget*> WindowControls() {
  std::vector<TGadget*> controls;
  for (TGadget* gadget : AllGadgets()) {
    TGadgetKind kind = DescribeGadget(gadget).kind;
    // Menus, menu items and the timer have no place in the client area and would upset the
    // positions the table counts on.
    if (kind != K::Menu && kind != K::MenuItem && kind != K::Timer) controls.push_back(gadget);
  }
  return controls;
}

QRect Place(TGadget* gadget) {
  TGadgetInfo info = DescribeGadget(gadget);
  return QRect(info.x, info.y, info.width, info.height);
}
}  // namespace

TEST_F(MainWindowTest, EveryControlHasItsKindParentPlaceAndLabel) {
  std::vector<TGadget*> all = WindowControls();
  // Stops the test on a different count, since the loop indexes both lists with the same k.
  ASSERT_EQ(all.size(), std::size(expectedControls));
  for (size_t k = 0; k < all.size(); ++k) {
    const TExpected& e = expectedControls[k];
    TGadgetInfo info = DescribeGadget(all[k]);
    EXPECT_EQ(info.kind, e.kind) << "control " << k + 1;
    EXPECT_EQ(info.parent, e.parent < 0 ? nullptr : all[size_t(e.parent)]) << "control " << k + 1;
    // The window's own position depends on the screen it is centred on, so only its size is
    // compared.
    if (k > 0) {
      EXPECT_EQ(QRect(info.x, info.y, info.width, info.height), QRect(e.x, e.y, e.width, e.height))
          << "control " << k + 1 << " " << e.text;
    } else {
      EXPECT_EQ(QSize(info.width, info.height), QSize(e.width, e.height));
    }
    EXPECT_EQ(info.text, e.text) << "control " << k + 1;
    EXPECT_TRUE(info.visible) << "control " << k + 1;
  }
  const TWindowGadgets& g = Gadgets;
  // The named fields are what the other code reaches the controls by; each must point at the
  // control that the table describes at that position.
  EXPECT_EQ(g.canvas, all[1]);
  EXPECT_EQ(g.zoomInButton, all[3]);
  EXPECT_EQ(g.zoomOutButton, all[4]);
  EXPECT_EQ(g.partCombo, all[6]);
  EXPECT_EQ(g.cellStepper, all[7]);
  EXPECT_EQ(g.colorSwatch, all[9]);
  EXPECT_EQ(g.animList, all[12]);
  EXPECT_EQ(g.speedSlider, all[20]);
  EXPECT_EQ(g.exportButton, all[21]);
}

TEST_F(MainWindowTest, GroupPanelsPlaceTheirControlsInsideTheirBorderInsets) {
  // Positions of the three group panels in the creation order.
  for (size_t k : {2, 5, 11}) {
    TGadget* group = WindowControls()[k];
    // The border takes 4 on the left, right and bottom and 16 on top, under the title: 200 wide
    // leaves 192, and the heights 55, 130 and 230 leave 35, 110 and 210.
    EXPECT_EQ(GadgetClient(group)->geometry(), QRect(4, 16, 192, DescribeGadget(group).height - 20))
        << "group " << k + 1;
    EXPECT_EQ(ClientWidth(group), 192);
  }
}

TEST_F(MainWindowTest, WindowIsCentredWithTheMenuBarAboveAndTheStatusBarBelowTheClientArea) {
  auto* window = static_cast<QMainWindow*>(GadgetWidget(Gadgets.mainWindow));
  ASSERT_TRUE(window->menuBar()->isVisible());
  // The menu bar's height comes from the style and the font, so it is measured and the other
  // places are worked out from it.
  int menuHeight = window->menuBar()->height();
  EXPECT_GT(menuHeight, 10);
  EXPECT_EQ(window->menuBar()->y(), 0);
  EXPECT_EQ(window->centralWidget()->geometry(), QRect(0, menuHeight, 640, 480));
  ASSERT_TRUE(window->statusBar()->isVisible());
  EXPECT_EQ(window->statusBar()->y(), menuHeight + 480);
  QPoint offCentre =
      window->frameGeometry().center() - window->screen()->availableGeometry().center();
  // Centres are whole pixels, so halving odd sizes can put the two apart by a pixel each way.
  EXPECT_LE(offCentre.manhattanLength(), 2);
}

// The canvas takes the room a larger window gives, keeping its corner by the controls; the
// window never gets smaller than it opens; the back buffer follows the canvas at the next
// paint, with the character in its middle.
TEST_F(MainWindowTest, ResizingGrowsOnlyTheCanvasAndItsBackBuffer) {
  std::vector<TGadget*> all = WindowControls();
  std::vector<QRect> before;
  // Taken before any resize, as the places every control but the window and the canvas must keep.
  for (TGadget* gadget : all) before.push_back(Place(gadget));
  struct Case {
    int width, height;  // asked for
    // Width and height are held to the minimum separately: 900 x 300 gives 900 x 480, keeping the
    // width asked for.
    QSize client;       // given
  } cases[] = {{800, 480, {800, 480}},
               {1280, 960, {1280, 960}},
               {640, 480, {640, 480}},
               {500, 400, {640, 480}},
               {900, 300, {900, 480}}};
  for (const Case& c : cases) {
    ResizeClient(Gadgets.mainWindow, c.width, c.height);
    ProcessPendingEvents();
    ASSERT_EQ(QSize(ClientWidth(Gadgets.mainWindow), ClientHeight(Gadgets.mainWindow)), c.client)
        << c.width << "x" << c.height;
    // The canvas starts 210 from the left and reaches the right edge, with 5 free above and below:
    // a client of 800 x 480 gives 590 x 470.
    const QSize canvas(c.client.width() - 210, c.client.height() - 10);
    EXPECT_EQ(Place(Gadgets.canvas), QRect(QPoint(210, 5), canvas)) << c.width << "x" << c.height;
    // Starts at 2 to pass over the window and the canvas, the two that change size.
    for (size_t k = 2; k < all.size(); ++k) {
      EXPECT_EQ(Place(all[k]), before[k]) << "control " << k + 1 << " at " << c.width;
    }
    // Called directly in place of a paint; it brings the back buffer to the canvas's new size.
    FitCanvasSurface();
    ASSERT_EQ(QSize(SurfaceWidth(*CanvasSurface), SurfaceHeight(*CanvasSurface)), canvas);
  }
}

TEST_F(MainWindowTest, ControlsStartWithTheirContents) {
  const TWindowGadgets& g = Gadgets;
  // Character-code order: upper case before lower case.
  ASSERT_EQ(ItemCount(g.partCombo), 3);
  EXPECT_EQ(ItemText(g.partCombo, 0), "Zeta");
  EXPECT_EQ(ItemText(g.partCombo, 1), "arm");
  EXPECT_EQ(ItemText(g.partCombo, 2), "leg");
  EXPECT_EQ(SelectedItem(g.partCombo), 0);
  EXPECT_EQ(Controls().parts, (std::vector<std::string>{"Zeta", "arm", "leg"}));
  // The part is kept as an index into the sorted names, so it has to agree with the combo's
  // selection.
  EXPECT_EQ(Controls().part, 0);

  ASSERT_EQ(ItemCount(g.animList), 1);
  EXPECT_EQ(ItemText(g.animList, 0), "default");
  // An animation is shown at the start, yet no row of the list is chosen: -1 stands for none here
  // and in View.row.
  EXPECT_EQ(SelectedItem(g.animList), -1);
  EXPECT_EQ(View.row, -1);

  EXPECT_EQ(RangeLowest(g.speedSlider), 0);
  EXPECT_EQ(RangeHighest(g.speedSlider), 999);
  EXPECT_EQ(GadgetValue(g.speedSlider), 0);

  // The swatch shows the tint of the part shown.
  EXPECT_EQ(GadgetWidget(g.colorSwatch)->palette().color(QPalette::Window), QColor(10, 20, 30));
}

TEST_F(MainWindowTest, BuildingRaisesNoActionsOrSelections) {
  // Filling lists and setting values from code must not look like user input, or the program would
  // act on choices nobody made.
  EXPECT_TRUE(Waiting(EventGadgetAction).empty());
  EXPECT_TRUE(Waiting(EventGadgetSelect).empty());
}

TEST_F(MainWindowTest, AnEmptyImageSetLeavesThePartListEmpty) {
  // The window made by SetUp is taken down first, so the second one is built from an editor
  // without parts.
  ResetWindow();
  ResetEditor(editor);
  View.anim = std::make_shared<TAnim>();
  BuildMainWindow(context);
  EXPECT_EQ(ItemCount(Gadgets.partCombo), 0);
  EXPECT_EQ(SelectedItem(Gadgets.partCombo), -1);
  // With no names to index, -1 stands for no part.
  EXPECT_EQ(Controls().part, -1);
  // No part to tint: the swatch keeps the system's panel colour.
  EXPECT_EQ(GadgetWidget(Gadgets.colorSwatch)->palette().color(QPalette::Window),
            QPalette().color(QPalette::Window));
}
