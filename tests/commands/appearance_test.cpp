#include "commands/appearance.h"

#include "tests/commands/command_fixture.h"

namespace {
struct AppearanceTest : CommandTest {
  void SetUp() override {
    CommandTest::SetUp();
    GiveParts({{"arm", 4}, {"head", 1}, {"leg", 3}});
    Doc.look["leg"] = {2, 10, 20, 30};
    StartHistory();  // the look as opened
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
  const TCase cases[] = {
      {0, "arm", 3, 0, {255, 255, 255}},   // never edited: cell 0, white
      {1, "head", 0, 0, {255, 255, 255}},  // one-cell strip
      {2, "leg", 2, 2, {10, 20, 30}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.part);
    const TLook before = Doc.look;
    PartCombo.selected = c.entry;
    SelectPart();
    EXPECT_EQ(View.part, c.part);
    EXPECT_EQ(CellStepper.lowest, 0);
    EXPECT_EQ(CellStepper.highest, c.highest);
    EXPECT_EQ(CellStepper.value, c.value);
    EXPECT_TRUE(ColorSwatch.set);
    EXPECT_TRUE(ColorSwatch.color == c.swatch);
    EXPECT_EQ(Doc.look, before);
    EXPECT_FALSE(IsModified());
    EXPECT_FALSE(CanUndo());
  }
}

TEST_F(AppearanceTest, ShownPartIsAppliedAfterFillingTheList) {
  PartCombo.selected = 0;
  ApplyShownPart();
  EXPECT_EQ(View.part, "arm");
  EXPECT_EQ(CellStepper.highest, 3);
  EXPECT_TRUE(ColorSwatch.set);

  GiveParts({});
  CellStepper = {0, 7, 5};
  ApplyShownPart();
  EXPECT_EQ(View.part, "");
  EXPECT_EQ(CellStepper.lowest, 0);
  EXPECT_EQ(CellStepper.highest, 0);
  EXPECT_EQ(CellStepper.value, 0);
  EXPECT_FALSE(ColorSwatch.set);
}

TEST_F(AppearanceTest, CellChangeIsStoredAndMarksModified) {
  PartCombo.selected = 0;
  SelectPart();
  CellStepper.value = 3;
  SetCell();
  EXPECT_EQ(Doc.look.at("arm"), (TPartLook{3, 255, 255, 255}));
  EXPECT_EQ(Doc.look.at("leg"), (TPartLook{2, 10, 20, 30}));
  EXPECT_TRUE(IsModified());
  EXPECT_EQ(UndoText(), "Undo Cell of arm");
}

TEST_F(AppearanceTest, AcceptedTintIsStoredShownAndMarksModified) {
  PartCombo.selected = 2;
  SelectPart();
  colorAnswers = {TRgb{1, 2, 3}};
  SetTint();
  ASSERT_EQ(colorInitials.size(), 1u);
  EXPECT_EQ(colorInitials[0], (TRgb{255, 255, 255}));
  EXPECT_EQ(Doc.look.at("leg"), (TPartLook{2, 1, 2, 3}));
  EXPECT_EQ(ColorSwatch.color, (TRgb{1, 2, 3}));
  EXPECT_TRUE(IsModified());
  EXPECT_EQ(UndoText(), "Undo Tint of leg");
}

TEST_F(AppearanceTest, CancelledColourRequestChangesNothing) {
  PartCombo.selected = 2;
  SelectPart();
  // The first request of the run, and one after an accepted colour for another part.
  for (bool earlierAccept : {false, true}) {
    SCOPED_TRACE(earlierAccept ? "after an accept" : "first request");
    if (earlierAccept) {
      PartCombo.selected = 0;
      SelectPart();
      colorAnswers = {TRgb{9, 9, 9}};
      SetTint();
      PartCombo.selected = 2;
      SelectPart();
      MarkSaved();
    }
    TStateSnapshot before;
    colorAnswers = {std::nullopt};
    SetTint();
    EXPECT_EQ(colorInitials.back(), (TRgb{255, 255, 255}));
    ExpectUnchanged(before);
  }
}

TEST_F(AppearanceTest, ZoomStaysWithinOneTo255AndRepaints) {
  struct TCase {
    uint8_t start;
    bool zoomIn;
    uint8_t expected;
  };
  const TCase cases[] = {{1, true, 2},  {254, true, 255}, {255, true, 255},
                         {2, false, 1}, {1, false, 1},    {255, false, 254}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.start) << (c.zoomIn ? " in" : " out"));
    Doc.zoom = c.start;
    CanvasRedrawRequested = false;
    c.zoomIn ? ZoomIn() : ZoomOut();
    EXPECT_EQ(int(Doc.zoom), int(c.expected));
    EXPECT_TRUE(CanvasRedrawRequested);
    EXPECT_FALSE(IsModified());  // a view setting: no edit, no step
    EXPECT_FALSE(CanUndo());
  }
}
