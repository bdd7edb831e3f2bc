#include "commands/history.h"

#include "commands/appearance.h"
#include "tests/commands/command_fixture.h"

namespace {
struct HistoryTest : CommandTest {
  void SetUp() override {
    CommandTest::SetUp();
    GiveParts({{"arm", 4}, {"head", 3}, {"leg", 2}});
    ApplyShownPart();
  }

  static void Pick(int entry) {
    PartCombo.selected = entry;
    SelectPart();
  }

  void ChangeCell(int cell) {
    CellStepper.value = cell;
    SetCell();
  }

  void ChangeTint(TRgb rgb) {
    colorAnswers = {rgb};
    SetTint();
  }
};
}  // namespace

TEST_F(HistoryTest, CellAndTintEditsUndoAndRedoInOrderWithTheirNames) {
  EXPECT_EQ(UndoText(), "Undo");
  EXPECT_EQ(RedoText(), "Redo");
  UndoCommand();  // nothing to undo: nothing happens
  RedoCommand();
  TStateSnapshot start;

  ChangeCell(2);  // arm
  Pick(2);
  ChangeTint({1, 2, 3});  // leg
  EXPECT_EQ(UndoText(), "Undo Tint of leg");
  TCharacter edited = *Character;

  CanvasRedrawRequested = false;
  UndoCommand();
  EXPECT_TRUE(CanvasRedrawRequested);
  EXPECT_EQ(Character->bodypartr["leg"], "255");
  EXPECT_EQ(Character->bodypart["arm"], "2");
  EXPECT_EQ(ColorSwatch.color, (TRgb{255, 255, 255}));  // the swatch shows the restored tint
  EXPECT_EQ(UndoText(), "Undo Cell of arm");
  EXPECT_EQ(RedoText(), "Redo Tint of leg");

  Pick(0);
  UndoCommand();
  EXPECT_EQ(CellStepper.value, 0);  // the stepper shows the restored cell
  EXPECT_FALSE(CanUndo());
  EXPECT_EQ(UndoText(), "Undo");
  EXPECT_EQ(RedoText(), "Redo Cell of arm");
  start.selectedPart = "arm";
  start.partCombo.selected = 0;
  ExpectUnchanged(start);  // Saved true again: the start is the saved point

  RedoCommand();
  RedoCommand();
  EXPECT_FALSE(CanRedo());
  EXPECT_EQ(Character->bodypart, edited.bodypart);
  EXPECT_EQ(Character->bodypartr, edited.bodypartr);
  EXPECT_EQ(Character->bodypartg, edited.bodypartg);
  EXPECT_EQ(CellStepper.value, 2);
  EXPECT_EQ(UndoText(), "Undo Tint of leg");
  EXPECT_TRUE(IsModified());
}

TEST_F(HistoryTest, UndoingBackToTheSavedPointMakesSavedTrueAndAnyOtherStepFalse) {
  ChangeCell(1);
  MarkSaved();  // as an export or save does
  EXPECT_FALSE(IsModified());
  ChangeCell(2);
  EXPECT_TRUE(IsModified());
  UndoCommand();
  EXPECT_FALSE(IsModified());
  UndoCommand();
  EXPECT_TRUE(IsModified());
  RedoCommand();
  EXPECT_FALSE(IsModified());
  RedoCommand();
  EXPECT_TRUE(IsModified());

  // A new edit from the saved point leaves it behind on the undo side only.
  UndoCommand();
  ChangeTint({9, 9, 9});
  UndoCommand();
  EXPECT_FALSE(IsModified());
}

TEST_F(HistoryTest, NewEditEmptiesTheRedoList) {
  ChangeCell(1);
  ChangeCell(2);
  UndoCommand();
  ASSERT_TRUE(CanRedo());
  ChangeCell(3);
  EXPECT_FALSE(CanRedo());
  EXPECT_EQ(RedoText(), "Redo");
  RedoCommand();
  EXPECT_EQ(Character->bodypart["arm"], "3");
  UndoCommand();
  EXPECT_EQ(Character->bodypart["arm"], "1");
}

TEST_F(HistoryTest, ValuesThePartAlreadyHasAreNoStep) {
  // arm shows cell 0 without an entry and is white: choosing those again changes nothing.
  TStateSnapshot before;
  ChangeCell(0);
  colorAnswers = {TRgb{255, 255, 255}};
  SetTint();
  colorAnswers = {std::nullopt};
  SetTint();
  EXPECT_FALSE(CanUndo());
  ExpectUnchanged(before);
}

TEST_F(HistoryTest, KeepsTheLastHundredSteps) {
  for (int k = 1; k <= 150; ++k) ChangeCell(k % 2 ? 1 : 2);
  int undone = 0;
  while (CanUndo()) {
    UndoCommand();
    ++undone;
  }
  EXPECT_EQ(undone, 100);
  // Back at the state after the 50th change, which no longer is the saved start.
  EXPECT_EQ(Character->bodypart["arm"], "2");
  EXPECT_TRUE(IsModified());
}

TEST_F(HistoryTest, LargeSetsLeftBehindDropTheOldestSteps) {
  // Strips declaring 128 MiB of pixels each (none allocated): the history may keep two such
  // sets besides the current one, and drops older steps rather than pile more up.
  std::vector<std::shared_ptr<TImageStrip>> sets;
  for (int k = 1; k <= 6; ++k) {
    RecordChange("Image Set");
    auto strip = std::make_shared<TImageStrip>();
    strip->cellwidth = 8192;
    strip->cellheight = 4096;
    strip->cells.resize(1);
    sets.push_back(strip);
    Doc.imageset.strips = {{"arm", strip}};
  }
  for (int k = 5; k >= 3; --k) {
    ASSERT_TRUE(CanUndo()) << "set " << k;
    UndoCommand();
    EXPECT_EQ(Doc.imageset.strips.at("arm"), sets[size_t(k - 1)]);
  }
  EXPECT_FALSE(CanUndo());
}
