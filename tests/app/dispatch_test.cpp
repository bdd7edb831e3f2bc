/*
 * Feeds single events to Dispatch and checks what each does to the editor, the requesters and the
 * redraw flag, with the real commands behind it. The fixture builds the window for each test and
 * replaces the requesters, most of which note in asked what they were asked. GiveCharacter then
 * sets up the same small character, and Run clears the flag, dispatches and reports it. The
 * largest test walks a table of events with their preparation and check, starting afresh for each
 * row. The others cover a joint drag, list selection and events that come while no window exists.
 */
#include "app/dispatch.h"

#include <functional>
#include <string>

#include "commands/appearance.h"
#include "commands/editor.h"
#include "commands/history.h"
#include "commands/look.h"
#include "model/controls.h"
#include "raster/draw.h"
#include "tests/app/app_fixture.h"
#include "ui/file_watch.h"

namespace {
// Gives every frame an unnamed root at the centre (0.5, 0.5) and an arm at x 0.9, whose y grows by
// 0.1 a frame: 0.5, 0.6, 0.7. In frame 0 the bone thus lies level with length 0.4, which the drag
// test relies on.
std::shared_ptr<TAnim> ArmAnim(const std::string& name, int frames) {
  auto anim = std::make_shared<TAnim>();
  anim->name = name;
  for (int k = 0; k < frames; ++k) {
    auto frame = std::make_shared<TFrame>();
    frame->num = k;
    // The arm keeps a pointer to the root inside the same vector; without the reserve, the second
    // push_back could move the root and leave that pointer dangling.
    frame->joints.reserve(2);
    frame->joints.push_back(TJoint{0.5f, 0.5f, 0, nullptr, frame.get(), ""});
    frame->joints.push_back(
        TJoint{0.9f, 0.5f + 0.1f * float(k), 1, &frame->joints[0], frame.get(), "arm"});
    anim->framelist.push_back(frame);
  }
  return anim;
}

// The real actions and events with the real commands, in the real window, on a small character
// (parts arm and head, two animations of three frames) with requesters that record what they
// were asked and cancel.
struct DispatchTest : AppTest {
  std::vector<std::string> asked;  // requester titles and boxes' texts, in order
  // The base must go first: its ResetWindow would destroy a window built before it.
  void SetUp() override {
    AppTest::SetUp();
    BuildMainWindow(context);
    auto title = [this](const std::string& text, const auto&...) {
      asked.push_back(text);
      return std::string();
    };
    // One generic function serves all five requesters: it ignores any further arguments, notes the
    // text and returns an empty path, which counts as cancelling.
    dialogs.openFile = title;
    dialogs.openTypedFile = title;
    dialogs.saveFile = title;
    dialogs.saveFileIn = title;
    dialogs.chooseFolder = title;
    // This one does not cancel and leaves no trace in asked; the color row recognises its fixed
    // colour in the arm's look.
    dialogs.chooseColour = [&](TRgb) { return std::optional<TRgb>(TRgb{10, 20, 30}); };
    dialogs.askNumber = [this](const std::string& text, const auto&...) {
      asked.push_back(text);
      return std::optional<int32_t>();
    };
    dialogs.exportOptions = [this](const TExportOptions&) {
      asked.push_back("export options");
      return std::optional<TExportOptions>();
    };
    dialogs.showShortcuts = [this](const std::vector<TShortcutRow>&) {
      asked.push_back("shortcuts");
    };
    // The crowd preview picks its first look; the rules dialog is cancelled.
    dialogs.crowdPreview = [this](const TDrawCrowd& draw) {
      asked.push_back("crowd preview");
      // Runs the callback for look 0, so that drawing a look is exercised too and not only picking
      // one.
      draw(0);
      return std::optional<TCrowdPick>(TCrowdPick{0, 0});
    };
    dialogs.lookRules = [this](const TLookRules&, const std::vector<std::string>&,
                               const TPreviewLooks&) {
      asked.push_back("palettes and outfits");
      return std::optional<TLookRules>();
    };
    dialogs.notify = [this](const std::string& text, bool) { asked.push_back(text); };
    dialogs.confirm = [this](const std::string& text, bool) {
      asked.push_back(text);
      return false;
    };
  }
  // The character every case starts from, with nothing to undo and nothing unsaved.
  void GiveCharacter() {
    ResetEditor(editor);
    auto strip = [&](int cells) {
      auto s = std::make_shared<TImageStrip>();
      // The cells are there only to be counted: arm has 3, so cell 2 is its last, and head has 2.
      s->cells.resize(size_t(cells));
      return s;
    };
    Doc.imageset = {"imagesets/test", 32, {{"arm", strip(3)}, {"head", strip(2)}}};
    Doc.look = DefaultLook(Doc.imageset);
    Doc.animations = {ArmAnim("walk", 3), ArmAnim("run", 3)};
    // The view refers to objects of the document just built, so the animations come first and the
    // frame is taken from the animation shown.
    View.anim = Doc.animations[0];
    View.frame = View.anim->framelist[0];
    View.part = "arm";
    // History starts once the character is in place, so building it is no undo step and CanUndo is
    // false at the start of a case.
    StartHistory(editor);
    asked.clear();
    // A closing row leaves exit.requested set; without this, the next such row would pass even if
    // its event did nothing.
    context.exit = {};
  }
  // Dispatches event; answers whether a canvas redraw was requested.
  bool Run(const TEvent& event) {
    // Cleared first, so that a true answer can only come from this dispatch.
    View.redraw = false;
    Dispatch(context, event);
    return View.redraw;
  }
};
}  // namespace

// Each row is checked by what it does to the program, so a row that reaches the wrong command
// (or none) fails here, whatever it is called.
TEST_F(DispatchTest, EveryRowDoesWhatItsControlSaysAndEveryActionEndsWithARedraw) {
  // The table copies these gadget pointers when it is built, so the window must exist by then and
  // stay the same for the whole loop. GiveCharacter resets the editor but builds no new window.
  const TWindowGadgets& g = Gadgets;
  using TCheck = std::function<void()>;
  auto askedFor = [this](const std::string& text) {
    // Compares the whole list: exactly one request, with this text. The text is captured by value
    // because the check runs after askedFor has returned.
    return [this, text] { EXPECT_EQ(asked, std::vector<std::string>{text}); };
  };
  // Stepping wraps around: with three frames, the step back from frame 0 is expected to show 2,
  // while the step forward shows 1.
  auto frameIs = [&](int32_t num) { return [this, num] { EXPECT_EQ(View.frame->num, num); }; };
  // A delay of -1 is the stopped state: stop sets it, and play starts from it and gives 500. The
  // slider row expects 995 for position 5.
  auto delayIs = [&](int32_t ms) { return [this, ms] { EXPECT_EQ(View.frameDelay, ms); }; };
  // The zoom-out rows start from 3, so both directions are checked by arriving at 2.
  auto zoomIs = [&](int32_t zoom) { return [this, zoom] { EXPECT_EQ(Doc.zoom, zoom); }; };
  auto undoes = [&](const std::string& text) {
    // Used where the resulting look is picked at random: the label of the newest undo step tells
    // which command ran without knowing the look.
    return [this, text] { EXPECT_EQ(UndoText(editor), text); };
  };
  // Rows that must end at cell 0 first step to 1, since 0 is also where the character starts and
  // would prove nothing.
  auto armCellIs = [&](int32_t cell) {
    return [this, cell] { EXPECT_EQ(Doc.look["arm"].cell, cell); };
  };
  auto ends = [&] { EXPECT_TRUE(context.exit.requested); };
  // Checks only that no requester was noted and no undo step was made; such an event may still
  // redraw, which the row's last value covers.
  auto nothing = [this] {
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(CanUndo(editor));
  };
  // Selects joint 1, the arm, as the root is joint 0. The nudge rows then compare with its place
  // in frame 0, x 0.9 and y 0.5.
  auto editPose = [&] {
    View.editPose = true;
    View.joint = 1;
  };
  struct Case {
    const char* what;
    // Id, source and, where one is needed, a number such as the chosen index: 1 in the part list
    // picks the second part, head.
    TEvent event;
    std::function<void()> prepare;
    TCheck check;
    // What Run must answer. It is true for every gadget action but quit, even for one that changes
    // nothing, and false for closing, painting, a selection in the part list and an unknown id.
    bool redraw;
  } cases[] = {
      {"close", {EventWindowClose, g.mainWindow}, {}, ends, false},
      {"terminate", {EventAppTerminate, nullptr}, {}, ends, false},
      {"quit", {EventGadgetAction, MenuItem("quit")}, {}, ends, false},
      {"pick part",
       {EventGadgetAction, g.partCombo, 1},
       {},
       [&] { EXPECT_EQ(View.part, "head"); },
       true},
      {"stepper", {EventGadgetAction, g.cellStepper, 2}, {}, armCellIs(2), true},
      {"color",
       {EventGadgetAction, g.colorButton},
       {},
       [&] {
         // Cell 0 is kept and the colour is the one chooseColour returned; its three values
         // differ, so swapped channels would show.
         EXPECT_EQ(Doc.look["arm"], (TPartLook{0, 10, 20, 30}));
       },
       true},
      {"zoom + button", {EventGadgetAction, g.zoomInButton}, {}, zoomIs(2), true},
      {"zoom + item", {EventGadgetAction, MenuItem("zoom in")}, {}, zoomIs(2), true},
      {"zoom - button",
       {EventGadgetAction, g.zoomOutButton},
       [&] { Doc.zoom = 3; },
       zoomIs(2),
       true},
      {"zoom - item",
       {EventGadgetAction, MenuItem("zoom out")},
       [&] { Doc.zoom = 3; },
       zoomIs(2),
       true},
      {"prev frame button", {EventGadgetAction, g.prevFrameButton}, {}, frameIs(2), true},
      {"prev frame item", {EventGadgetAction, MenuItem("previous frame")}, {}, frameIs(2), true},
      {"next frame button", {EventGadgetAction, g.nextFrameButton}, {}, frameIs(1), true},
      {"next frame item", {EventGadgetAction, MenuItem("next frame")}, {}, frameIs(1), true},
      {"play",
       {EventGadgetAction, g.playButton},
       [&] { View.frameDelay = -1; },
       delayIs(500),
       true},
      {"stop", {EventGadgetAction, g.stopButton}, {}, delayIs(-1), true},
      {"play or stop", {EventGadgetAction, MenuItem("play or stop")}, {}, delayIs(-1), true},
      {"speed", {EventGadgetAction, g.speedSlider, 5}, {}, delayIs(995), true},
      {"add animation",
       {EventGadgetAction, g.addAnimButton},
       {},
       askedFor("Load animation..."),
       true},
      {"delete animation",
       {EventGadgetAction, g.deleteAnimButton},
       [&] { View.row = 1; },
       [&] { EXPECT_EQ(Doc.animations.size(), 1u); },
       true},
      {"export button",
       {EventGadgetAction, g.exportButton},
       {},
       askedFor("Export to PNG..."),
       true},
      {"export item",
       {EventGadgetAction, MenuItem("export")},
       {},
       askedFor("Export to PNG..."),
       true},
      {"image set",
       {EventGadgetAction, g.imageSetButton},
       {},
       askedFor("Select desired image set directory..."),
       true},
      {"new character",
       {EventGadgetAction, MenuItem("new character")},
       [&] { View.part = "gone"; },
       [this] {
         // The test's folder has no image set "default": the load failure is shown.
         EXPECT_EQ(asked, std::vector<std::string>{"Image set not found 'default'!"});
       },
       true},
      {"open character",
       {EventGadgetAction, MenuItem("open character")},
       {},
       askedFor("Open Character..."),
       true},
      {"save character",
       {EventGadgetAction, MenuItem("save character")},
       {},
       askedFor("Save Character As..."),
       true},
      {"save character as",
       {EventGadgetAction, MenuItem("save character as")},
       {},
       askedFor("Save Character As..."),
       true},
      {"export options",
       {EventGadgetAction, MenuItem("export options")},
       {},
       askedFor("export options"),
       true},
      {"undo",
       {EventGadgetAction, MenuItem("undo")},
       [&] { StepCell(editor, +1); },
       armCellIs(0),
       true},
      {"redo",
       {EventGadgetAction, MenuItem("redo")},
       [&] {
         // A step must be made and undone before there is anything to redo; redoing it brings the
         // arm back to cell 1.
         StepCell(editor, +1);
         UndoCommand(editor);
       },
       armCellIs(1),
       true},
      {"edit pose",
       {EventGadgetAction, MenuItem("edit pose")},
       {},
       [&] { EXPECT_TRUE(View.editPose); },
       true},
      {"onion skin",
       {EventGadgetAction, MenuItem("onion skin")},
       {},
       [&] { EXPECT_TRUE(View.onionSkin); },
       true},
      {"nudge left",
       {EventGadgetAction, MenuItem("nudge joint left")},
       editPose,
       [&] { EXPECT_LT(View.frame->joints[1].x, 0.9f); },
       true},
      {"nudge right",
       {EventGadgetAction, MenuItem("nudge joint right")},
       editPose,
       [&] { EXPECT_GT(View.frame->joints[1].x, 0.9f); },
       true},
      {"nudge up",
       {EventGadgetAction, MenuItem("nudge joint up")},
       editPose,
       [&] { EXPECT_LT(View.frame->joints[1].y, 0.5f); },
       true},
      {"nudge down",
       {EventGadgetAction, MenuItem("nudge joint down")},
       editPose,
       [&] { EXPECT_GT(View.frame->joints[1].y, 0.5f); },
       true},
      {"insert frame",
       {EventGadgetAction, MenuItem("insert frame")},
       {},
       [&] { EXPECT_EQ(Doc.animations[0]->framelist.size(), 4u); },
       true},
      {"delete frame",
       {EventGadgetAction, MenuItem("delete frame")},
       {},
       [&] { EXPECT_EQ(Doc.animations[0]->framelist.size(), 2u); },
       true},
      {"move frame earlier",
       {EventGadgetAction, MenuItem("move frame earlier")},
       [&] { SetFrame(View, 1); },
       frameIs(0),
       true},
      {"move frame later", {EventGadgetAction, MenuItem("move frame later")}, {}, frameIs(1), true},
      {"in-betweens",
       {EventGadgetAction, MenuItem("insert in-betweens")},
       {},
       askedFor("Insert In-betweens"),
       true},
      {"new animation",
       {EventGadgetAction, MenuItem("new animation")},
       {},
       [&] { EXPECT_EQ(Doc.animations.back()->name, "untitled"); },
       true},
      {"save animation",
       {EventGadgetAction, MenuItem("save animation")},
       [&] { View.anim->path.clear(); },
       askedFor("Save Animation As..."),
       true},
      {"save animation as",
       {EventGadgetAction, MenuItem("save animation as")},
       {},
       askedFor("Save Animation As..."),
       true},
      {"previous part",
       {EventGadgetAction, MenuItem("previous part")},
       [&] { SelectPart(Doc, View, 1); },
       [&] { EXPECT_EQ(View.part, "arm"); },
       true},
      {"next part",
       {EventGadgetAction, MenuItem("next part")},
       {},
       [&] { EXPECT_EQ(View.part, "head"); },
       true},
      {"previous cell",
       {EventGadgetAction, MenuItem("previous cell")},
       [&] { StepCell(editor, +1); },
       armCellIs(0),
       true},
      {"next cell", {EventGadgetAction, MenuItem("next cell")}, {}, armCellIs(1), true},
      {"random look",
       {EventGadgetAction, MenuItem("random look")},
       [&] { SeedRandomLook(editor, 3); },
       undoes("Undo Random Look"),
       true},
      {"reset look",
       {EventGadgetAction, MenuItem("reset look")},
       [&] { StepCell(editor, +1); },
       armCellIs(0),
       true},
      {"crowd preview",
       {EventGadgetAction, MenuItem("crowd preview")},
       [&] { SeedRandomLook(editor, 3); },
       undoes("Undo Pick Look"),
       true},
      {"palettes and outfits",
       {EventGadgetAction, MenuItem("palettes and outfits")},
       {},
       askedFor("palettes and outfits"),
       true},
      {"change image set (menu)",
       {EventGadgetAction, MenuItem("change image set")},
       {},
       askedFor("Select desired image set directory..."),
       true},
      {"write drawing template",
       {EventGadgetAction, MenuItem("write drawing template")},
       {},
       askedFor("Write Drawing Template"),
       true},
      {"new image set from drawing",
       {EventGadgetAction, MenuItem("new image set from drawing")},
       {},
       askedFor("New Image Set from Drawing..."),
       true},
      {"update from drawing",
       {EventGadgetAction, MenuItem("update from drawing")},
       {},
       askedFor("Image set 'test' was not made from a drawing. Make one with Image Set > New "
                "Image Set from Drawing... first."),
       true},
      {"follow the drawing",
       {EventGadgetAction, MenuItem("follow the drawing")},
       {},
       [this] { EXPECT_FALSE(editor.watch.on); },
       true},
      {"edit drawing",
       {EventGadgetAction, MenuItem("edit drawing")},
       {},
       askedFor("Image set 'test' was not made from a drawing. Make one with Image Set > New "
                "Image Set from Drawing... first."),
       true},
      {"drawing saved", {EventFileSaved, nullptr, 0}, {}, nothing, true},
      {"shortcuts",
       {EventGadgetAction, MenuItem("keyboard shortcuts")},
       {},
       askedFor("shortcuts"),
       true},
      {"drop", {EventWindowDrop, g.mainWindow, 2}, {}, nothing, true},
      {"list double-click", {EventGadgetAction, g.animList, 0}, {}, nothing, true},
      {"a control of no action", {EventGadgetAction, g.colorSwatch}, {}, nothing, true},
      {"no source", {EventGadgetAction, nullptr}, {}, nothing, true},
      {"tick", {EventTimerTick, nullptr, 3}, [&] { View.lastFrameTime = -1000; }, frameIs(1), true},
      {"paint the canvas", {EventGadgetPaint, g.canvas}, {}, nothing, false},
      {"paint another control", {EventGadgetPaint, g.animList}, {}, nothing, false},
      {"select in the part list", {EventGadgetSelect, g.partCombo, 0}, {}, nothing, false},
      {"an event no row knows", {4242, g.canvas}, {}, nothing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row starts from the same character, so none depends on its place in the table or on
    // what an earlier one changed.
    GiveCharacter();
    if (c.prepare) c.prepare();
    // Cleared again after prepare, so that only what the event itself asks for is compared.
    asked.clear();
    EXPECT_EQ(Run(c.event), c.redraw);
    c.check();
  }
}

// A press on a joint's handle in Edit Pose picks it, a move drags it, the release ends the
// drag: one undo step.
TEST_F(DispatchTest, CanvasMouseRowsPickDragAndEndAJointDrag) {
  GiveCharacter();
  View.editPose = true;
  auto mouse = [&](int32_t id, int32_t x, int32_t y) {
    TEvent event{id, Gadgets.canvas};
    event.x = x;
    event.y = y;
    return event;
  };
  // The cell's corner is at (215 - 16, 235 - 16); the arm's joint at (0.9, 0.5) cell units.
  Run(mouse(EventCanvasPress, 199 + 28, 219 + 16));
  // The arm lies at 0.9 x 32 = 28.8 pixels from the cell's left edge and the press at 28, so a
  // press within a pixel of the handle has to pick it.
  EXPECT_EQ(View.joint, 1);
  // Straight below the root: the bone turns to point down, keeping its length of 0.4.
  Run(mouse(EventCanvasMove, 199 + 16, 219 + 32));
  Run(mouse(EventCanvasRelease, 199 + 16, 219 + 32));
  // The move aims at (0.5, 1.0) in cell units, half a cell below the root, but the kept bone
  // length lets the arm reach only 0.5 + 0.4 = 0.9. The tolerance of 0.02 is about 0.6 pixels.
  EXPECT_NEAR(View.frame->joints[1].x, 0.5f, 0.02f);
  EXPECT_NEAR(View.frame->joints[1].y, 0.9f, 0.02f);
  EXPECT_EQ(UndoText(editor), "Undo Pose");
  UndoCommand(editor);
  // An exact comparison: undo has to bring back the very value from before the drag. Nothing may
  // be left to undo after it, so press, move and release together made a single step.
  EXPECT_EQ(View.frame->joints[1].x, 0.9f);
  EXPECT_FALSE(CanUndo(editor));
}

TEST_F(DispatchTest, SelectingAnAnimationHandsOnTheItemsAnimationOnlyWhileARowIsSelected) {
  GiveCharacter();
  auto run = Doc.animations[1];
  Run({EventGadgetSelect, Gadgets.animList, 1, run});
  EXPECT_EQ(View.anim, run);
  EXPECT_EQ(View.row, 1);
  // The row the list has selected when the event is handled decides (the loop puts it in the
  // event's data), not the item the event was raised for.
  View.anim = Doc.animations[0];
  // The view was put back to walk by hand, so a handler that took the event's animation in spite
  // of row -1 would leave run here.
  Run({EventGadgetSelect, Gadgets.animList, -1, run});
  EXPECT_EQ(View.anim, Doc.animations[0]);
  EXPECT_EQ(View.row, -1);
}

TEST_F(DispatchTest, RowsForControlsMatchNothingBeforeTheWindowExists) {
  GiveCharacter();
  // Empties Gadgets, so its controls are null just like the source of the events below, and a bare
  // comparison of the two would take them for a match.
  ResetWindow();
  // The redraw is still expected, as for an action without a source while the window exists, but
  // no command may run: one that opened a requester would show in asked.
  EXPECT_TRUE(Run({EventGadgetAction, nullptr}));
  EXPECT_FALSE(Run({EventGadgetPaint, nullptr}));
  EXPECT_TRUE(asked.empty());
}
