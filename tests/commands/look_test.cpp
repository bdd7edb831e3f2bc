#include "commands/look.h"

#include "commands/appearance.h"
#include "commands/history.h"
#include "model/look.h"
#include "tests/commands/command_fixture.h"

namespace {
struct LookCommandTest : CommandTest {
  void SetUp() override {
    CommandTest::SetUp();
    GiveParts({{"arm", 3}, {"head", 1}, {"leg", 7}, {"torso", 5}});
    Character->bodypart["head"] = "0";
    Character->bodypart["leg"] = "6";
    Character->bodypartr["leg"] = "10";
    Character->bodypartb["torso"] = "20";
    PartCombo.selected = 2;  // leg
    ApplyShownPart();
  }
};
}  // namespace

TEST_F(LookCommandTest, RandomLookWithAFixedSeedIsRepeatableInRangeAndOneStep) {
  TCharacter start = *Character;
  SeedRandomLook(7);
  RandomLookCommand();
  TCharacter first = *Character;
  for (const auto& [part, count] : PartCellCounts) {
    int32_t cell = IntAt(first.bodypart, part);
    EXPECT_TRUE(cell >= 0 && cell < TextToInt(count)) << part << " cell " << cell;
  }
  EXPECT_NE(first.bodypart, start.bodypart);
  EXPECT_EQ(first.bodypartr, start.bodypartr);
  EXPECT_EQ(first.bodypartg, start.bodypartg);
  EXPECT_EQ(first.bodypartb, start.bodypartb);
  EXPECT_EQ(CellStepper.value, IntAt(first.bodypart, "leg"));
  EXPECT_TRUE(IsModified());
  EXPECT_EQ(UndoText(), "Undo Random Look");

  UndoCommand();
  EXPECT_FALSE(CanUndo());
  EXPECT_EQ(Character->bodypart, start.bodypart);
  EXPECT_FALSE(IsModified());

  SeedRandomLook(7);
  RandomLookCommand();
  EXPECT_EQ(Character->bodypart, first.bodypart);
  // The command's step is the batch's step from the same seed.
  uint64_t state = 7;
  TCharacter batch = start;
  RandomizeCells(batch, PartCellCounts, state);
  EXPECT_EQ(batch.bodypart, first.bodypart);
}

TEST_F(LookCommandTest, ResetLookIsCellZeroUntintedInOneStep) {
  TCharacter start = *Character;
  ResetLookCommand();
  TTextMap white{{"arm", "255"}, {"head", "255"}, {"leg", "255"}, {"torso", "255"}};
  EXPECT_EQ(Character->bodypart,
            (TTextMap{{"arm", "0"}, {"head", "0"}, {"leg", "0"}, {"torso", "0"}}));
  EXPECT_EQ(Character->bodypartr, white);
  EXPECT_EQ(Character->bodypartb, white);
  EXPECT_EQ(CellStepper.value, 0);
  EXPECT_EQ(ColorSwatch.color, (TRgb{255, 255, 255}));
  EXPECT_TRUE(IsModified());
  EXPECT_EQ(UndoText(), "Undo Reset Look");

  // Resetting a look that is already reset is no further step.
  ResetLookCommand();
  UndoCommand();
  EXPECT_FALSE(CanUndo());
  EXPECT_EQ(Character->bodypart, start.bodypart);
  EXPECT_EQ(Character->bodypartr, start.bodypartr);
  EXPECT_EQ(Character->bodypartb, start.bodypartb);
  EXPECT_EQ(ColorSwatch.color, (TRgb{10, 255, 255}));
}
