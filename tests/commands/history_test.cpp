/*
 * Checks that edits of the document become named undo steps and that the modified mark follows the
 * saved point. HistoryTest tries edits on a made-up set of three parts. HistorySequenceTest works
 * on real character files: its Do turns an action's name into a command with the requesters'
 * answers prepared, and one test walks tables of actions, comparing the mark and both menu texts
 * after each. The mark depends on whether the document equals the saved one, not on how many steps
 * lie between, so a new edit can clear it.
 */
#include "commands/history.h"

#include "commands/animations.h"
#include "commands/appearance.h"
#include "commands/character.h"
#include "commands/editor.h"
#include "commands/export_options_command.h"
#include "commands/imagesets.h"
#include "commands/look.h"
#include "tests/commands/character_fixture.h"

namespace {
struct HistoryTest : CommandTest {
  void SetUp() override {
    CommandTest::SetUp();
    GiveParts(editor, {{"arm", 4}, {"head", 3}, {"leg", 2}});
  }

  // Entries follow the parts' sorted names: 0 is arm, 1 is head, 2 is leg.
  void Pick(int entry) { SelectPart(Doc, View, entry); }
};
}  // namespace

TEST_F(HistoryTest, CellAndTintEditsUndoAndRedoInOrderWithTheirNames) {
  EXPECT_EQ(UndoText(editor), "Undo");
  EXPECT_EQ(RedoText(editor), "Redo");
  UndoCommand(editor);  // nothing to undo: nothing happens
  RedoCommand(editor);
  TStateSnapshot start(editor);

  ChangeCell(2);  // arm
  Pick(2);
  ChangeTint({1, 2, 3});  // leg
  EXPECT_EQ(UndoText(editor), "Undo Tint of leg");
  TLook edited = Doc.look;

  // Cleared first, so the check after the undo shows that the undo asked for the redraw, not an
  // earlier edit.
  View.redraw = false;
  UndoCommand(editor);
  EXPECT_TRUE(View.redraw);
  EXPECT_EQ(Doc.look.at("leg"), TPartLook{});
  EXPECT_EQ(Doc.look.at("arm").cell, 2);
  EXPECT_EQ(Controls().swatch.color, (TRgb{255, 255, 255}));  // the swatch shows the restored tint
  EXPECT_EQ(UndoText(editor), "Undo Cell of arm");
  EXPECT_EQ(RedoText(editor), "Redo Tint of leg");

  // The stepper shows the selected part. Leg is at cell 0 as well, so without picking arm the
  // check below would pass whatever the undo did to arm.
  Pick(0);
  UndoCommand(editor);
  EXPECT_EQ(Controls().stepper.value, 0);  // the stepper shows the restored cell
  EXPECT_FALSE(CanUndo(editor));
  EXPECT_EQ(UndoText(editor), "Undo");
  EXPECT_EQ(RedoText(editor), "Redo Cell of arm");
  // The snapshot is given the selection made by Pick(0), so the comparison covers the rest of the
  // state.
  start.selectedPart = "arm";
  start.controls.part = 0;
  ExpectUnchanged(editor, start);  // unmodified again: the start is the saved point

  RedoCommand(editor);
  RedoCommand(editor);
  EXPECT_FALSE(CanRedo(editor));
  EXPECT_EQ(Doc.look, edited);
  EXPECT_EQ(Controls().stepper.value, 2);
  EXPECT_EQ(UndoText(editor), "Undo Tint of leg");
  EXPECT_TRUE(IsModified(editor));
}

TEST_F(HistoryTest, UndoingBackToTheSavedPointIsUnmodifiedAndAnyOtherStepModified) {
  ChangeCell(1);
  // The saved state has arm at cell 1, with cell 0 before it and cell 2 after it. The walk below
  // goes 2, 1, 0, 1, 2, and only the stops at 1 are unmodified.
  MarkSaved(editor);  // as an export or save does
  EXPECT_FALSE(IsModified(editor));
  ChangeCell(2);
  EXPECT_TRUE(IsModified(editor));
  UndoCommand(editor);
  EXPECT_FALSE(IsModified(editor));
  UndoCommand(editor);
  EXPECT_TRUE(IsModified(editor));
  RedoCommand(editor);
  EXPECT_FALSE(IsModified(editor));
  RedoCommand(editor);
  EXPECT_TRUE(IsModified(editor));

  // A new edit from the saved point leaves it behind on the undo side only.
  UndoCommand(editor);
  // Replaces the redo step to cell 2; the undo of the tint still ends at the saved cell 1.
  ChangeTint({9, 9, 9});
  UndoCommand(editor);
  EXPECT_FALSE(IsModified(editor));
}

TEST_F(HistoryTest, NewEditEmptiesTheRedoList) {
  ChangeCell(1);
  ChangeCell(2);
  UndoCommand(editor);
  ASSERT_TRUE(CanRedo(editor));
  // Made from cell 1, this drops the step to cell 2: the redo below does nothing, and the undo
  // goes from 3 to 1 without passing 2.
  ChangeCell(3);
  EXPECT_FALSE(CanRedo(editor));
  EXPECT_EQ(RedoText(editor), "Redo");
  RedoCommand(editor);
  EXPECT_EQ(Doc.look.at("arm").cell, 3);
  UndoCommand(editor);
  EXPECT_EQ(Doc.look.at("arm").cell, 1);
}

TEST_F(HistoryTest, ValuesThePartAlreadyHasAreNoStep) {
  // arm shows cell 0 and is white: choosing those again changes nothing.
  TStateSnapshot before(editor);
  ChangeCell(0);
  // The colour requester's next answer, here the white the part already has; nullopt below stands
  // for Cancel.
  colorAnswers = {TRgb{255, 255, 255}};
  SetTint(context);
  colorAnswers = {std::nullopt};
  SetTint(context);
  EXPECT_FALSE(CanUndo(editor));
  ExpectUnchanged(editor, before);
}

TEST_F(HistoryTest, KeepsTheLastHundredSteps) {
  // The cell must differ each time, as an equal value records no step: odd k gives 1 and even k
  // gives 2.
  for (int k = 1; k <= 150; ++k) ChangeCell(k % 2 ? 1 : 2);
  int undone = 0;
  while (CanUndo(editor)) {
    UndoCommand(editor);
    ++undone;
  }
  EXPECT_EQ(undone, 100);
  // Back at the state after the 50th change, which no longer is the saved start.
  EXPECT_EQ(Doc.look.at("arm").cell, 2);
  // The start had cell 0 and went with the 50 dropped steps, so undo cannot reach the saved point
  // any more.
  EXPECT_TRUE(IsModified(editor));
}

TEST_F(HistoryTest, LargeSetsLeftBehindDropTheOldestSteps) {
  // Strips declaring 128 MiB of pixels each (none allocated): the history may keep two such
  // sets besides the current one, and drops older steps rather than pile more up.
  std::vector<std::shared_ptr<TImageStrip>> sets;
  for (int k = 1; k <= 6; ++k) {
    auto strip = std::make_shared<TImageStrip>();
    // 8192 x 4096 pixels at 4 bytes each are 134,217,728 bytes, or 128 MiB, for the strip's one
    // cell.
    strip->cellwidth = 8192;
    strip->cellheight = 4096;
    strip->cells.resize(1);
    sets.push_back(strip);
    Apply(editor, "Image Set", [&](TDocument& doc) { doc.imageset.strips = {{"arm", strip}}; });
  }
  for (int k = 5; k >= 3; --k) {
    ASSERT_TRUE(CanUndo(editor)) << "set " << k;
    UndoCommand(editor);
    // Set k sits at index k - 1. Comparing the pointers shows that undo brings back the very same
    // strip, not a copy.
    EXPECT_EQ(Doc.imageset.strips.at("arm"), sets[size_t(k - 1)]);
  }
  // The undos went from set 6 to 5, 4 and 3; the steps further back are gone, long before the
  // limit of a hundred steps.
  EXPECT_FALSE(CanUndo(editor));
}

namespace {
// One thing the user does, and what the history shows after it.
struct TStep {
  std::string action;    // a name HistorySequenceTest::Do knows
  bool modified;         // IsModified(editor)
  std::string undoText;  // "Undo" alone: nothing to undo
  std::string redoText;  // "Redo" alone: nothing to redo
};

// Sequences over real files, starting each from New Character with the default set.
struct HistorySequenceTest : CharacterFileTest {
  std::string hero;  // where Save As saves and Open opens
  // Raised before each random look, so no two looks in a run use the same seed.
  uint64_t seed = 0;

  void SetUp() override {
    CharacterFileTest::SetUp();
    hero = dir.path + "/a/hero.character";
    // Export Options: OK with the padding toggled between 0 and 1.
    dialogs.exportOptions = [&](TExportOptions choices) {
      // A real change each time, so the action makes a step; equal options would make none.
      choices.padding = choices.padding == 0 ? 1 : 0;
      return std::optional(choices);
    };
  }

  void Do(const std::string& action) {
    // The look of the selected part, read so that the cell and tint actions can pick a value it
    // does not have; choosing the same one again would be no step.
    const TPartLook shown = PartLookOf(Doc.look, View.part);
    const std::string knight = dir.path + "/imagesets/knight";
    confirmAnswers = {true};  // Open and New replace a modified character when asked
    if (action == "cell") {
      ChangeCell(shown.cell == 0 ? 1 : 0);
    } else if (action == "tint") {
      ChangeTint(shown.red == 1 ? TRgb{4, 5, 6} : TRgb{1, 2, 3});
    } else if (action == "random") {
      SeedRandomLook(editor, ++seed);
      RandomLookCommand(context);
    } else if (action == "reset") {
      ResetLookCommand(editor);
    } else if (action == "set") {
      ChangeImageSetPath(context,
                         Doc.imageset.folder == knight ? dir.path + "/imagesets/default" : knight);
    } else if (action == "add") {
      AddAnimPath(context, dir.path + "/animations/run");
    } else if (action == "delete") {
      // DeleteAnim acts on the selected row, set here to the last entry of the list.
      View.row = int(Doc.animations.size()) - 1;
      DeleteAnim(context);
    } else if (action == "options") {
      ExportOptionsCommand(context);
    } else if (action == "zoom") {
      ZoomIn(Doc, View);
    } else if (action == "undo") {
      UndoCommand(editor);
    } else if (action == "redo") {
      RedoCommand(editor);
    } else if (action == "save") {
      saveAnswers = {hero};  // asked only while Untitled
      SaveCharacterCommand(context);
      saveAnswers.clear();
    } else if (action == "open") {
      pathAnswers = {hero};
      OpenCharacterCommand(context);
    } else if (action == "new") {
      NewCharacterCommand(context);
    } else {
      // FAIL returns from this function only, so the calling test goes on with its checks; it also
      // needs Do to return void.
      FAIL() << "no action " << action;
    }
    // An answer left over from an action that asked nothing must not serve a later question.
    confirmAnswers.clear();
  }
};
}  // namespace

TEST_F(HistorySequenceTest, EveryChangeIsOneStepAndTheMarkFollowsTheSavedPoint) {
  struct TSequence {
    const char* name;
    std::vector<TStep> steps;
  };
  // A step's values are those expected after its action. In the second sequence the reset comes
  // back to the saved look, so the document is unmodified although the reset is a step of its own,
  // and undoing that step turns the mark on again.
  const TSequence sequences[] = {
      {"edits undone to the saved point; zoom is no step",
       {{"cell", true, "Undo Cell of arm", "Redo"},
        {"tint", true, "Undo Tint of arm", "Redo"},
        {"zoom", true, "Undo Tint of arm", "Redo"},
        {"undo", true, "Undo Cell of arm", "Redo Tint of arm"},
        {"undo", false, "Undo", "Redo Cell of arm"},
        {"zoom", false, "Undo", "Redo Cell of arm"},
        {"undo", false, "Undo", "Redo Cell of arm"},
        {"redo", true, "Undo Cell of arm", "Redo Tint of arm"},
        {"redo", true, "Undo Tint of arm", "Redo"},
        {"redo", true, "Undo Tint of arm", "Redo"}}},
      {"whole looks; a change back to the saved document is unmodified",
       {{"tint", true, "Undo Tint of arm", "Redo"},
        {"random", true, "Undo Random Look", "Redo"},
        {"reset", false, "Undo Reset Look", "Redo"},
        {"random", true, "Undo Random Look", "Redo"},
        {"undo", false, "Undo Reset Look", "Redo Random Look"},
        {"undo", true, "Undo Random Look", "Redo Reset Look"},
        {"tint", true, "Undo Tint of arm", "Redo"}}},
      {"the set, the animation list and the export options",
       {{"set", true, "Undo Image Set", "Redo"},
        {"add", true, "Undo Add Animation", "Redo"},
        {"delete", true, "Undo Delete Animation", "Redo"},
        {"options", true, "Undo Export Options", "Redo"},
        {"cell", true, "Undo Cell of arm", "Redo"},
        {"undo", true, "Undo Export Options", "Redo Cell of arm"},
        {"undo", true, "Undo Delete Animation", "Redo Export Options"},
        {"undo", true, "Undo Add Animation", "Redo Delete Animation"},
        {"undo", true, "Undo Image Set", "Redo Add Animation"},
        {"undo", false, "Undo", "Redo Image Set"},
        {"redo", true, "Undo Image Set", "Redo Add Animation"},
        {"add", true, "Undo Add Animation", "Redo"},
        {"set", true, "Undo Image Set", "Redo"},
        {"undo", true, "Undo Add Animation", "Redo Image Set"}}},
      {"save moves the saved point and keeps the history",
       {{"cell", true, "Undo Cell of arm", "Redo"},
        {"set", true, "Undo Image Set", "Redo"},
        {"save", false, "Undo Image Set", "Redo"},
        {"zoom", false, "Undo Image Set", "Redo"},
        {"undo", true, "Undo Cell of arm", "Redo Image Set"},
        {"undo", true, "Undo", "Redo Cell of arm"},
        {"redo", true, "Undo Cell of arm", "Redo Image Set"},
        {"redo", false, "Undo Image Set", "Redo"},
        {"options", true, "Undo Export Options", "Redo"},
        {"save", false, "Undo Export Options", "Redo"},
        {"undo", true, "Undo Image Set", "Redo Export Options"}}},
      {"open and new start afresh: undo never crosses them",
       {{"cell", true, "Undo Cell of arm", "Redo"},
        {"save", false, "Undo Cell of arm", "Redo"},
        {"add", true, "Undo Add Animation", "Redo"},
        {"undo", false, "Undo Cell of arm", "Redo Add Animation"},
        {"open", false, "Undo", "Redo"},
        {"undo", false, "Undo", "Redo"},
        {"tint", true, "Undo Tint of arm", "Redo"},
        {"delete", true, "Undo Tint of arm", "Redo"},  // the only animation: refused
        {"new", false, "Undo", "Redo"},
        {"redo", false, "Undo", "Redo"},
        {"undo", false, "Undo", "Redo"},
        {"set", true, "Undo Image Set", "Redo"},
        {"open", false, "Undo", "Redo"},
        {"options", true, "Undo Export Options", "Redo"},
        {"new", false, "Undo", "Redo"},
        {"undo", false, "Undo", "Redo"}}},
  };
  for (const TSequence& sequence : sequences) {
    ResetEditor(editor);
    StartHistory(editor);
    // StartHistory has just made the state unmodified, so New has nothing to ask about here.
    NewCharacterCommand(context);
    ASSERT_FALSE(IsModified(editor)) << sequence.name;
    for (size_t k = 0; k < sequence.steps.size(); ++k) {
      const TStep& step = sequence.steps[k];
      SCOPED_TRACE(testing::Message()
                   << sequence.name << ", step " << k + 1 << ": " << step.action);
      // The document, the flags and the number of questions are taken before the action, to
      // compare with afterwards.
      const TDocument before = Doc;
      const bool couldUndo = CanUndo(editor), couldRedo = CanRedo(editor),
                 wasModified = IsModified(editor);
      const size_t asked = confirmed.size();
      shown.clear();
      Do(step.action);
      EXPECT_EQ(IsModified(editor), step.modified);
      EXPECT_EQ(UndoText(editor), step.undoText);
      EXPECT_EQ(RedoText(editor), step.redoText);
      // The bare words mean an empty list, so the flags must agree with the texts.
      EXPECT_EQ(CanUndo(editor), step.undoText != "Undo");
      EXPECT_EQ(CanRedo(editor), step.redoText != "Redo");
      if (step.action == "undo" || step.action == "redo") {
        // Neither the zoom nor the file's path is the history's; with nothing to undo or redo,
        // nothing changes at all.
        EXPECT_EQ(Doc.zoom, before.zoom);
        EXPECT_EQ(Doc.path, before.path);
        if (!(step.action == "undo" ? couldUndo : couldRedo)) {
          EXPECT_TRUE(SameCharacter(Doc, before));
        }
      }
      if (step.action == "open" || step.action == "new") {
        EXPECT_EQ(confirmed.size() - asked, wasModified ? 1u : 0u);  // asked only when modified
      }
      if (step.action == "zoom") {
        EXPECT_EQ(Doc.zoom, before.zoom + 1);
      }
      // A delete is left out because deleting the only animation is refused with a message, as in
      // the last sequence.
      if (step.action != "delete") {
        EXPECT_TRUE(shown.empty());  // every other action succeeds
      }
    }
  }
}
