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
// Stand-ins for the controls: dispatch only compares handles.
int handles[64];
TGadget* Fake(int k) {
  return reinterpret_cast<TGadget*>(&handles[k]);
}

std::shared_ptr<TAnim> ArmAnim(const std::string& name, int frames) {
  auto anim = std::make_shared<TAnim>();
  anim->name = name;
  for (int k = 0; k < frames; ++k) {
    auto frame = std::make_shared<TFrame>();
    frame->num = k;
    frame->joints.reserve(2);
    frame->joints.push_back(TJoint{0.5f, 0.5f, 0, nullptr, frame.get(), ""});
    frame->joints.push_back(
        TJoint{0.9f, 0.5f + 0.1f * float(k), 1, &frame->joints[0], frame.get(), "arm"});
    anim->framelist.push_back(frame);
  }
  return anim;
}

// The real table with the real commands, on a small character (parts arm and head, two
// animations of three frames) with requesters that record what they were asked and cancel.
struct DispatchTest : AppTest {
  std::vector<std::string> asked;  // requester titles and boxes' texts, in order
  void SetUp() override {
    AppTest::SetUp();
    TWindowGadgets& g = Gadgets;
    TGadget** all[] = {&g.mainWindow,
                       &g.canvas,
                       &g.zoomInButton,
                       &g.zoomOutButton,
                       &g.partCombo,
                       &g.cellStepper,
                       &g.colorButton,
                       &g.colorSwatch,
                       &g.imageSetButton,
                       &g.animList,
                       &g.addAnimButton,
                       &g.deleteAnimButton,
                       &g.prevFrameButton,
                       &g.nextFrameButton,
                       &g.playButton,
                       &g.stopButton,
                       &g.speedSlider,
                       &g.exportButton,
                       &g.newItem,
                       &g.openItem,
                       &g.saveItem,
                       &g.saveAsItem,
                       &g.exportItem,
                       &g.exportOptionsItem,
                       &g.quitItem,
                       &g.undoItem,
                       &g.redoItem,
                       &g.zoomInItem,
                       &g.zoomOutItem,
                       &g.playStopItem,
                       &g.prevFrameItem,
                       &g.nextFrameItem,
                       &g.editPoseItem,
                       &g.onionSkinItem,
                       &g.nudgeLeftItem,
                       &g.nudgeRightItem,
                       &g.nudgeUpItem,
                       &g.nudgeDownItem,
                       &g.insertFrameItem,
                       &g.deleteFrameItem,
                       &g.moveFrameEarlierItem,
                       &g.moveFrameLaterItem,
                       &g.inbetweensItem,
                       &g.newAnimItem,
                       &g.saveAnimItem,
                       &g.saveAnimAsItem,
                       &g.prevPartItem,
                       &g.nextPartItem,
                       &g.prevCellItem,
                       &g.nextCellItem,
                       &g.randomLookItem,
                       &g.resetLookItem,
                       &g.crowdPreviewItem,
                       &g.lookRulesItem,
                       &g.imageSetItem,
                       &g.drawingTemplateItem,
                       &g.drawingImportItem,
                       &g.drawingUpdateItem,
                       &g.drawingWatchItem,
                       &g.drawingEditItem,
                       &g.shortcutsItem};
    for (size_t k = 0; k < std::size(all); ++k) *all[k] = Fake(int(k));
    DispatchTable = StandardDispatchTable();
    // Presenting needs the real canvas (the window tests paint it); here painting only records.
    for (TDispatchRow& row : DispatchTable) {
      if (row.id == EventGadgetPaint && row.command) {
        row.command = [this](TEditor&, const TEvent&) { asked.push_back("paint"); };
      }
    }
    auto title = [this](const std::string& text, const auto&...) {
      asked.push_back(text);
      return std::string();
    };
    Dialogs.openFile = title;
    Dialogs.openTypedFile = title;
    Dialogs.saveFile = title;
    Dialogs.saveFileIn = title;
    Dialogs.chooseFolder = title;
    Dialogs.chooseColour = [&](TRgb) { return std::optional<TRgb>(TRgb{10, 20, 30}); };
    Dialogs.askNumber = [this](const std::string& text, const auto&...) {
      asked.push_back(text);
      return std::optional<int32_t>();
    };
    Dialogs.exportOptions = [this](const TExportOptions&) {
      asked.push_back("export options");
      return std::optional<TExportOptions>();
    };
    Dialogs.showShortcuts = [this](const std::vector<TShortcutRow>&) {
      asked.push_back("shortcuts");
    };
    // The crowd preview picks its first look; the rules dialog is cancelled.
    Dialogs.crowdPreview = [this](const TDrawCrowd& draw) {
      asked.push_back("crowd preview");
      draw(0);
      return std::optional<TCrowdPick>(TCrowdPick{0, 0});
    };
    Dialogs.lookRules = [this](const TLookRules&, const std::vector<std::string>&,
                               const TPreviewLooks&) {
      asked.push_back("palettes and outfits");
      return std::optional<TLookRules>();
    };
    Dialogs.notify = [this](const std::string& text, bool) { asked.push_back(text); };
    Dialogs.confirm = [this](const std::string& text, bool) {
      asked.push_back(text);
      return false;
    };
  }
  // The character every case starts from, with nothing to undo and nothing unsaved.
  void GiveCharacter() {
    ResetEditor(editor);
    auto strip = [&](int cells) {
      auto s = std::make_shared<TImageStrip>();
      s->cells.resize(size_t(cells));
      return s;
    };
    Doc.imageset = {"imagesets/test", 32, {{"arm", strip(3)}, {"head", strip(2)}}};
    Doc.look = DefaultLook(Doc.imageset);
    Doc.animations = {ArmAnim("walk", 3), ArmAnim("run", 3)};
    View.anim = Doc.animations[0];
    View.frame = View.anim->framelist[0];
    View.part = "arm";
    CanvasSurface = CreateSurface(430, 470);
    StartHistory(editor);
    asked.clear();
    ExitRequested = false;
  }
  // Dispatches event; answers whether a canvas redraw was requested.
  bool Run(const TEvent& event) {
    View.redraw = false;
    Dispatch(editor, event);
    return View.redraw;
  }
};
}  // namespace

// Each row is checked by what it does to the program, so a row that reaches the wrong command
// (or none) fails here, whatever it is called.
TEST_F(DispatchTest, EveryRowDoesWhatItsControlSaysAndEveryActionEndsWithARedraw) {
  const TWindowGadgets& g = Gadgets;
  using TCheck = std::function<void()>;
  auto askedFor = [this](const std::string& text) {
    return [this, text] { EXPECT_EQ(asked, std::vector<std::string>{text}); };
  };
  auto frameIs = [&](int32_t num) { return [this, num] { EXPECT_EQ(View.frame->num, num); }; };
  auto delayIs = [&](int32_t ms) { return [this, ms] { EXPECT_EQ(View.frameDelay, ms); }; };
  auto zoomIs = [&](int32_t zoom) { return [this, zoom] { EXPECT_EQ(Doc.zoom, zoom); }; };
  auto undoes = [&](const std::string& text) {
    return [this, text] { EXPECT_EQ(UndoText(editor), text); };
  };
  auto armCellIs = [&](int32_t cell) {
    return [this, cell] { EXPECT_EQ(Doc.look["arm"].cell, cell); };
  };
  auto ends = [&] { EXPECT_TRUE(ExitRequested); };
  auto nothing = [this] {
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(CanUndo(editor));
  };
  auto editPose = [&] {
    View.editPose = true;
    View.joint = 1;
  };
  struct Case {
    const char* what;
    TEvent event;
    std::function<void()> prepare;
    TCheck check;
    bool redraw;
  } cases[] = {
      {"close", {EventWindowClose, g.mainWindow}, {}, ends, false},
      {"terminate", {EventAppTerminate, nullptr}, {}, ends, false},
      {"quit", {EventGadgetAction, g.quitItem}, {}, ends, false},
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
         EXPECT_EQ(Doc.look["arm"], (TPartLook{0, 10, 20, 30}));
       },
       true},
      {"zoom + button", {EventGadgetAction, g.zoomInButton}, {}, zoomIs(2), true},
      {"zoom + item", {EventGadgetAction, g.zoomInItem}, {}, zoomIs(2), true},
      {"zoom - button",
       {EventGadgetAction, g.zoomOutButton},
       [&] { Doc.zoom = 3; },
       zoomIs(2),
       true},
      {"zoom - item", {EventGadgetAction, g.zoomOutItem}, [&] { Doc.zoom = 3; }, zoomIs(2), true},
      {"prev frame button", {EventGadgetAction, g.prevFrameButton}, {}, frameIs(2), true},
      {"prev frame item", {EventGadgetAction, g.prevFrameItem}, {}, frameIs(2), true},
      {"next frame button", {EventGadgetAction, g.nextFrameButton}, {}, frameIs(1), true},
      {"next frame item", {EventGadgetAction, g.nextFrameItem}, {}, frameIs(1), true},
      {"play",
       {EventGadgetAction, g.playButton},
       [&] { View.frameDelay = -1; },
       delayIs(500),
       true},
      {"stop", {EventGadgetAction, g.stopButton}, {}, delayIs(-1), true},
      {"play or stop", {EventGadgetAction, g.playStopItem}, {}, delayIs(-1), true},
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
      {"export item", {EventGadgetAction, g.exportItem}, {}, askedFor("Export to PNG..."), true},
      {"image set",
       {EventGadgetAction, g.imageSetButton},
       {},
       askedFor("Select desired image set directory..."),
       true},
      {"new character",
       {EventGadgetAction, g.newItem},
       [&] { View.part = "gone"; },
       [this] {
         // The test's folder has no image set "default": the load failure is shown.
         EXPECT_EQ(asked, std::vector<std::string>{"Image set not found 'default'!"});
       },
       true},
      {"open character", {EventGadgetAction, g.openItem}, {}, askedFor("Open Character..."), true},
      {"save character",
       {EventGadgetAction, g.saveItem},
       {},
       askedFor("Save Character As..."),
       true},
      {"save character as",
       {EventGadgetAction, g.saveAsItem},
       {},
       askedFor("Save Character As..."),
       true},
      {"export options",
       {EventGadgetAction, g.exportOptionsItem},
       {},
       askedFor("export options"),
       true},
      {"undo", {EventGadgetAction, g.undoItem}, [&] { StepCell(editor, +1); }, armCellIs(0), true},
      {"redo",
       {EventGadgetAction, g.redoItem},
       [&] {
         StepCell(editor, +1);
         UndoCommand(editor);
       },
       armCellIs(1),
       true},
      {"edit pose",
       {EventGadgetAction, g.editPoseItem},
       {},
       [&] { EXPECT_TRUE(View.editPose); },
       true},
      {"onion skin",
       {EventGadgetAction, g.onionSkinItem},
       {},
       [&] { EXPECT_TRUE(View.onionSkin); },
       true},
      {"nudge left",
       {EventGadgetAction, g.nudgeLeftItem},
       editPose,
       [&] { EXPECT_LT(View.frame->joints[1].x, 0.9f); },
       true},
      {"nudge right",
       {EventGadgetAction, g.nudgeRightItem},
       editPose,
       [&] { EXPECT_GT(View.frame->joints[1].x, 0.9f); },
       true},
      {"nudge up",
       {EventGadgetAction, g.nudgeUpItem},
       editPose,
       [&] { EXPECT_LT(View.frame->joints[1].y, 0.5f); },
       true},
      {"nudge down",
       {EventGadgetAction, g.nudgeDownItem},
       editPose,
       [&] { EXPECT_GT(View.frame->joints[1].y, 0.5f); },
       true},
      {"insert frame",
       {EventGadgetAction, g.insertFrameItem},
       {},
       [&] { EXPECT_EQ(Doc.animations[0]->framelist.size(), 4u); },
       true},
      {"delete frame",
       {EventGadgetAction, g.deleteFrameItem},
       {},
       [&] { EXPECT_EQ(Doc.animations[0]->framelist.size(), 2u); },
       true},
      {"move frame earlier",
       {EventGadgetAction, g.moveFrameEarlierItem},
       [&] { SetFrame(View, 1); },
       frameIs(0),
       true},
      {"move frame later", {EventGadgetAction, g.moveFrameLaterItem}, {}, frameIs(1), true},
      {"in-betweens",
       {EventGadgetAction, g.inbetweensItem},
       {},
       askedFor("Insert In-betweens"),
       true},
      {"new animation",
       {EventGadgetAction, g.newAnimItem},
       {},
       [&] { EXPECT_EQ(Doc.animations.back()->name, "untitled"); },
       true},
      {"save animation",
       {EventGadgetAction, g.saveAnimItem},
       [&] { View.anim->path.clear(); },
       askedFor("Save Animation As..."),
       true},
      {"save animation as",
       {EventGadgetAction, g.saveAnimAsItem},
       {},
       askedFor("Save Animation As..."),
       true},
      {"previous part",
       {EventGadgetAction, g.prevPartItem},
       [&] { SelectPart(Doc, View, 1); },
       [&] { EXPECT_EQ(View.part, "arm"); },
       true},
      {"next part",
       {EventGadgetAction, g.nextPartItem},
       {},
       [&] { EXPECT_EQ(View.part, "head"); },
       true},
      {"previous cell",
       {EventGadgetAction, g.prevCellItem},
       [&] { StepCell(editor, +1); },
       armCellIs(0),
       true},
      {"next cell", {EventGadgetAction, g.nextCellItem}, {}, armCellIs(1), true},
      {"random look",
       {EventGadgetAction, g.randomLookItem},
       [&] { SeedRandomLook(editor, 3); },
       undoes("Undo Random Look"),
       true},
      {"reset look",
       {EventGadgetAction, g.resetLookItem},
       [&] { StepCell(editor, +1); },
       armCellIs(0),
       true},
      {"crowd preview",
       {EventGadgetAction, g.crowdPreviewItem},
       [&] { SeedRandomLook(editor, 3); },
       undoes("Undo Pick Look"),
       true},
      {"palettes and outfits",
       {EventGadgetAction, g.lookRulesItem},
       {},
       askedFor("palettes and outfits"),
       true},
      {"change image set (menu)",
       {EventGadgetAction, g.imageSetItem},
       {},
       askedFor("Select desired image set directory..."),
       true},
      {"write drawing template",
       {EventGadgetAction, g.drawingTemplateItem},
       {},
       askedFor("Write Drawing Template"),
       true},
      {"new image set from drawing",
       {EventGadgetAction, g.drawingImportItem},
       {},
       askedFor("New Image Set from Drawing..."),
       true},
      {"update from drawing",
       {EventGadgetAction, g.drawingUpdateItem},
       {},
       askedFor("Image set 'test' was not made from a drawing. Make one with Image Set > New "
                "Image Set from Drawing... first."),
       true},
      {"follow the drawing",
       {EventGadgetAction, g.drawingWatchItem},
       {},
       [this] { EXPECT_FALSE(editor.watch.on); },
       true},
      {"edit drawing",
       {EventGadgetAction, g.drawingEditItem},
       {},
       askedFor("Image set 'test' was not made from a drawing. Make one with Image Set > New "
                "Image Set from Drawing... first."),
       true},
      {"drawing saved", {EventFileSaved, nullptr, 0}, {}, nothing, true},
      {"shortcuts", {EventGadgetAction, g.shortcutsItem}, {}, askedFor("shortcuts"), true},
      {"drop", {EventWindowDrop, g.mainWindow, 2}, {}, nothing, true},
      {"list double-click", {EventGadgetAction, g.animList, 0}, {}, nothing, true},
      {"unknown source", {EventGadgetAction, Fake(63)}, {}, nothing, true},
      {"no source", {EventGadgetAction, nullptr}, {}, nothing, true},
      {"tick",
       {EventTimerTick, Fake(63), 3},
       [&] { View.lastFrameTime = -1000; },
       frameIs(1),
       true},
      {"paint the canvas", {EventGadgetPaint, g.canvas}, {}, askedFor("paint"), false},
      {"paint another control", {EventGadgetPaint, g.animList}, {}, nothing, false},
      {"select in the part list", {EventGadgetSelect, g.partCombo, 0}, {}, nothing, false},
      {"an event no row knows", {4242, g.canvas}, {}, nothing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GiveCharacter();
    if (c.prepare) c.prepare();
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
  EXPECT_EQ(View.joint, 1);
  // Straight below the root: the bone turns to point down, keeping its length of 0.4.
  Run(mouse(EventCanvasMove, 199 + 16, 219 + 32));
  Run(mouse(EventCanvasRelease, 199 + 16, 219 + 32));
  EXPECT_NEAR(View.frame->joints[1].x, 0.5f, 0.02f);
  EXPECT_NEAR(View.frame->joints[1].y, 0.9f, 0.02f);
  EXPECT_EQ(UndoText(editor), "Undo Pose");
  UndoCommand(editor);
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
  Run({EventGadgetSelect, Gadgets.animList, -1, run});
  EXPECT_EQ(View.anim, Doc.animations[0]);
  EXPECT_EQ(View.row, -1);
}

TEST_F(DispatchTest, EachActionSourceHasExactlyOneRow) {
  std::vector<TGadget* const*> sources;
  for (const TDispatchRow& row : DispatchTable) {
    if (row.id != EventGadgetAction || !row.source) continue;
    for (TGadget* const* other : sources) EXPECT_NE(*other, *row.source) << row.name;
    sources.push_back(row.source);
  }
  EXPECT_EQ(sources.size(), 57u);
}

TEST_F(DispatchTest, RowsForControlsMatchNothingBeforeTheWindowExists) {
  GiveCharacter();
  Gadgets = {};
  EXPECT_TRUE(Run({EventGadgetAction, nullptr}));
  EXPECT_FALSE(Run({EventGadgetPaint, nullptr}));
  EXPECT_TRUE(asked.empty());
}
