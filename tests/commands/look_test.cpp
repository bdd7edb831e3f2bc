#include "commands/look.h"

#include "commands/appearance.h"
#include "commands/history.h"
#include "model/look.h"
#include "tests/commands/command_fixture.h"

namespace {
struct LookCommandTest : CommandTest {
  TLook start;  // the look as opened
  void SetUp() override {
    CommandTest::SetUp();
    GiveParts(editor, {{"arm", 3}, {"head", 1}, {"leg", 7}, {"torso", 5}});
    Doc.look["leg"] = {6, 10, 255, 255};
    Doc.look["torso"] = {0, 255, 255, 20};
    start = Doc.look;
    SelectPart(Doc, View, 2);  // leg

    StartHistory(editor);
  }
};

// The look with every part's tint of from and every part's cell of to.
TLook TintsOf(const TLook& from, TLook to) {
  for (auto& [part, look] : to) {
    const TPartLook tinted = PartLookOf(from, part);
    look.red = tinted.red;
    look.green = tinted.green;
    look.blue = tinted.blue;
  }
  return to;
}
}  // namespace

TEST_F(LookCommandTest, RandomLookWithAFixedSeedIsRepeatableInRangeAndOneStep) {
  SeedRandomLook(editor, 7);
  RandomLookCommand(context);
  const TLook first = Doc.look;
  for (const auto& [part, strip] : Doc.imageset.strips) {
    const int32_t cell = PartLookOf(first, part).cell;
    EXPECT_TRUE(cell >= 0 && cell < CellCount(Doc.imageset, part)) << part << " cell " << cell;
  }
  EXPECT_NE(first, start);
  EXPECT_EQ(TintsOf(start, first), first);  // tints kept
  EXPECT_EQ(Controls().stepper.value, first.at("leg").cell);
  EXPECT_TRUE(IsModified(editor));
  EXPECT_EQ(UndoText(editor), "Undo Random Look");

  UndoCommand(editor);
  EXPECT_FALSE(CanUndo(editor));
  EXPECT_EQ(Doc.look, start);
  EXPECT_FALSE(IsModified(editor));

  SeedRandomLook(editor, 7);
  RandomLookCommand(context);
  EXPECT_EQ(Doc.look, first);
  // The command's step is the batch's step from the same seed.
  uint64_t state = 7;
  EXPECT_EQ(RandomLook(start, Doc.imageset, {}, state), first);
}

// charmaker-export --random --seed S starts every look from the set's default look: a new
// character's looks in the window, from the same seed, are the files it writes, in order.
TEST_F(LookCommandTest, RandomLooksOfANewCharacterAreTheBatchLooksOfTheSameSeed) {
  for (uint64_t seed : {uint64_t(0), uint64_t(7), uint64_t(12345), ~uint64_t(0)}) {
    SCOPED_TRACE(seed);
    Doc.look = DefaultLook(Doc.imageset);
    StartHistory(editor);
    uint64_t state = seed;
    SeedRandomLook(editor, seed);
    for (int k = 1; k <= 3; ++k) {
      SCOPED_TRACE(k);
      const TLook batch = RandomLook(DefaultLook(Doc.imageset), Doc.imageset, {}, state);
      RandomLookCommand(context);
      EXPECT_EQ(Doc.look, batch);
    }
  }
}

TEST_F(LookCommandTest, ResetLookIsCellZeroUntintedInOneStep) {
  ResetLookCommand(editor);
  EXPECT_EQ(Doc.look, (TLook{{"arm", {}}, {"head", {}}, {"leg", {}}, {"torso", {}}}));
  EXPECT_EQ(Controls().stepper.value, 0);
  EXPECT_EQ(Controls().swatch.color, (TRgb{255, 255, 255}));
  EXPECT_TRUE(IsModified(editor));
  EXPECT_EQ(UndoText(editor), "Undo Reset Look");

  // Resetting a look that is already reset is no further step.
  ResetLookCommand(editor);
  UndoCommand(editor);
  EXPECT_FALSE(CanUndo(editor));
  EXPECT_EQ(Doc.look, start);
  EXPECT_EQ(Controls().swatch.color, (TRgb{10, 255, 255}));
}
