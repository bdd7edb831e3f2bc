/*
 * Checks how picking a part fills the stepper and the swatch, and how cell, tint and zoom commands
 * change the document. The fixture gives three parts with 4, 1 and 3 cells, and a stored look for
 * leg alone, then starts the history so that this counts as unmodified. Edits act on the part
 * picked last, so the tests call SelectPart before SetCell or SetTint.
 */
#include "commands/appearance.h"

#include "tests/commands/command_fixture.h"

namespace {
struct AppearanceTest : CommandTest {
  void SetUp() override {
    CommandTest::SetUp();
    GiveParts(editor, {{"arm", 4}, {"head", 1}, {"leg", 3}});
    Doc.look["leg"] = {2, 10, 20, 30};
    StartHistory(editor);  // the look as opened
  }
};
}  // namespace

TEST_F(AppearanceTest, PickingAPartShowsItsRangeCellAndTint) {
  struct TCase {
    int entry;
    std::string part;
    int highest;
    int value;
    TRgb swatch;
  };
  // The highest cell is the strip's length less one, so the four cells of arm give 3 and the
  // single cell of head gives 0.
  const TCase cases[] = {
      {0, "arm", 3, 0, {255, 255, 255}},   // never edited: cell 0, white
      {1, "head", 0, 0, {255, 255, 255}},  // one-cell strip
      {2, "leg", 2, 2, {10, 20, 30}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.part);
    // Arm and head have no entry yet. Picking them must show the defaults without adding one,
    // which this copy would reveal.
    const TLook before = Doc.look;
    SelectPart(Doc, View, c.entry);

    EXPECT_EQ(View.part, c.part);
    EXPECT_EQ(Controls().stepper.lowest, 0);
    EXPECT_EQ(Controls().stepper.highest, c.highest);
    EXPECT_EQ(Controls().stepper.value, c.value);
    EXPECT_TRUE(Controls().swatch.set);
    EXPECT_TRUE(Controls().swatch.color == c.swatch);
    EXPECT_EQ(Doc.look, before);
    EXPECT_FALSE(IsModified(editor));
    EXPECT_FALSE(CanUndo(editor));
  }
}

TEST_F(AppearanceTest, ShownPartIsAppliedAfterFillingTheList) {
  SelectPart(Doc, View, 0);

  EXPECT_EQ(View.part, "arm");
  EXPECT_EQ(Controls().stepper.highest, 3);
  EXPECT_TRUE(Controls().swatch.set);

  // An empty list has to clear the part picked before, or later edits would go to a part that is
  // gone.
  GiveParts(editor, {});
  EXPECT_EQ(View.part, "");
  EXPECT_EQ(Controls().stepper.lowest, 0);
  EXPECT_EQ(Controls().stepper.highest, 0);
  EXPECT_EQ(Controls().stepper.value, 0);
  EXPECT_FALSE(Controls().swatch.set);
}

TEST_F(AppearanceTest, CellChangeIsStoredAndMarksModified) {
  SelectPart(Doc, View, 0);

  SetCell(editor, 3);
  EXPECT_EQ(Doc.look.at("arm"), (TPartLook{3, 255, 255, 255}));
  EXPECT_EQ(Doc.look.at("leg"), (TPartLook{2, 10, 20, 30}));
  EXPECT_TRUE(IsModified(editor));
  EXPECT_EQ(UndoText(editor), "Undo Cell of arm");
}

TEST_F(AppearanceTest, AcceptedTintIsStoredShownAndMarksModified) {
  SelectPart(Doc, View, 2);

  colorAnswers = {TRgb{1, 2, 3}};
  SetTint(context);
  ASSERT_EQ(colorInitials.size(), 1u);
  // The requester starts from white, not from leg's present tint of 10, 20, 30.
  EXPECT_EQ(colorInitials[0], (TRgb{255, 255, 255}));
  EXPECT_EQ(Doc.look.at("leg"), (TPartLook{2, 1, 2, 3}));
  EXPECT_EQ(Controls().swatch.color, (TRgb{1, 2, 3}));
  EXPECT_TRUE(IsModified(editor));
  EXPECT_EQ(UndoText(editor), "Undo Tint of leg");
}

TEST_F(AppearanceTest, CancelledColourRequestChangesNothing) {
  SelectPart(Doc, View, 2);

  // The first request of the run, and one after an accepted colour for another part.
  for (bool earlierAccept : {false, true}) {
    SCOPED_TRACE(earlierAccept ? "after an accept" : "first request");
    // The second round leaves 9, 9, 9 behind as the last accepted colour, which a cancel on leg
    // must not apply.
    if (earlierAccept) {
      SelectPart(Doc, View, 0);

      colorAnswers = {TRgb{9, 9, 9}};
      SetTint(context);
      SelectPart(Doc, View, 2);

      MarkSaved(editor);
    }
    TStateSnapshot before(editor);
    colorAnswers = {std::nullopt};
    SetTint(context);
    EXPECT_EQ(colorInitials.back(), (TRgb{255, 255, 255}));
    ExpectUnchanged(editor, before);
  }
}

TEST_F(AppearanceTest, ZoomStaysWithinOneTo255AndRepaints) {
  struct TCase {
    uint8_t start;
    bool zoomIn;
    uint8_t expected;
  };
  // The zoom is one byte, so a step past 255 or below 1 would give 0 without the limits. A step
  // that is held at a limit still repaints.
  const TCase cases[] = {{1, true, 2},  {254, true, 255}, {255, true, 255},
                         {2, false, 1}, {1, false, 1},    {255, false, 254}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.start) << (c.zoomIn ? " in" : " out"));
    Doc.zoom = c.start;
    View.redraw = false;
    c.zoomIn ? ZoomIn(Doc, View) : ZoomOut(Doc, View);
    EXPECT_EQ(int(Doc.zoom), int(c.expected));
    EXPECT_TRUE(View.redraw);
    EXPECT_FALSE(IsModified(editor));  // a view setting: no edit, no step
    EXPECT_FALSE(CanUndo(editor));
  }
}
