#include "commands/history.h"

#include "commands/animations.h"
#include "commands/appearance.h"
#include "commands/character.h"
#include "commands/export_options_command.h"
#include "commands/imagesets.h"
#include "commands/look.h"
#include "tests/commands/character_fixture.h"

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
  TLook edited = Doc.look;

  CanvasRedrawRequested = false;
  UndoCommand();
  EXPECT_TRUE(CanvasRedrawRequested);
  EXPECT_EQ(Doc.look.at("leg"), TPartLook{});
  EXPECT_EQ(Doc.look.at("arm").cell, 2);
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
  ExpectUnchanged(start);  // unmodified again: the start is the saved point

  RedoCommand();
  RedoCommand();
  EXPECT_FALSE(CanRedo());
  EXPECT_EQ(Doc.look, edited);
  EXPECT_EQ(CellStepper.value, 2);
  EXPECT_EQ(UndoText(), "Undo Tint of leg");
  EXPECT_TRUE(IsModified());
}

TEST_F(HistoryTest, UndoingBackToTheSavedPointIsUnmodifiedAndAnyOtherStepModified) {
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
  EXPECT_EQ(Doc.look.at("arm").cell, 3);
  UndoCommand();
  EXPECT_EQ(Doc.look.at("arm").cell, 1);
}

TEST_F(HistoryTest, ValuesThePartAlreadyHasAreNoStep) {
  // arm shows cell 0 and is white: choosing those again changes nothing.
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
  EXPECT_EQ(Doc.look.at("arm").cell, 2);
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

namespace {
// One thing the user does, and what the history shows after it.
struct TStep {
  std::string action;    // a name HistorySequenceTest::Do knows
  bool modified;         // IsModified()
  std::string undoText;  // "Undo" alone: nothing to undo
  std::string redoText;  // "Redo" alone: nothing to redo
};

// Sequences over real files, starting each from New Character with the default set.
struct HistorySequenceTest : CharacterFileTest {
  std::string hero;  // where Save As saves and Open opens
  uint64_t seed = 0;

  void SetUp() override {
    CharacterFileTest::SetUp();
    hero = dir.path + "/a/hero.character";
    // Export Options: OK with the padding toggled between 0 and 1.
    Dialogs.exportOptions = [](TExportChoices choices) {
      choices.padding = choices.padding == 0 ? 1 : 0;
      return std::optional(choices);
    };
  }

  void Do(const std::string& action) {
    const TPartLook shown = PartLookOf(Doc.look, View.part);
    const std::string knight = dir.path + "/imagesets/knight";
    confirmAnswers = {true};  // Open and New replace a modified character when asked
    if (action == "cell") {
      ChangeCell(shown.cell == 0 ? 1 : 0);
    } else if (action == "tint") {
      ChangeTint(shown.red == 1 ? TRgb{4, 5, 6} : TRgb{1, 2, 3});
    } else if (action == "random") {
      SeedRandomLook(++seed);
      RandomLookCommand();
    } else if (action == "reset") {
      ResetLookCommand();
    } else if (action == "set") {
      ChangeImageSetPath(Doc.imageset.folder == knight ? dir.path + "/imagesets/default" : knight);
    } else if (action == "add") {
      AddAnimPath(dir.path + "/animations/run");
    } else if (action == "delete") {
      AnimList.selected = int(Doc.animations.size()) - 1;
      DeleteAnim();
    } else if (action == "options") {
      ExportOptionsCommand();
    } else if (action == "zoom") {
      ZoomIn();
    } else if (action == "undo") {
      UndoCommand();
    } else if (action == "redo") {
      RedoCommand();
    } else if (action == "save") {
      saveAnswers = {hero};  // asked only while Untitled
      SaveCharacterCommand();
      saveAnswers.clear();
    } else if (action == "open") {
      pathAnswers = {hero};
      OpenCharacterCommand();
    } else if (action == "new") {
      NewCharacterCommand();
    } else {
      FAIL() << "no action " << action;
    }
    confirmAnswers.clear();
  }
};
}  // namespace

TEST_F(HistorySequenceTest, EveryChangeIsOneStepAndTheMarkFollowsTheSavedPoint) {
  struct TSequence {
    const char* name;
    std::vector<TStep> steps;
  };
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
    ResetState();
    StartHistory();
    NewCharacterCommand();
    ASSERT_FALSE(IsModified()) << sequence.name;
    for (size_t k = 0; k < sequence.steps.size(); ++k) {
      const TStep& step = sequence.steps[k];
      SCOPED_TRACE(testing::Message()
                   << sequence.name << ", step " << k + 1 << ": " << step.action);
      const TDocument before = Doc;
      const bool couldUndo = CanUndo(), couldRedo = CanRedo(), wasModified = IsModified();
      const size_t asked = confirmed.size();
      shown.clear();
      Do(step.action);
      EXPECT_EQ(IsModified(), step.modified);
      EXPECT_EQ(UndoText(), step.undoText);
      EXPECT_EQ(RedoText(), step.redoText);
      EXPECT_EQ(CanUndo(), step.undoText != "Undo");
      EXPECT_EQ(CanRedo(), step.redoText != "Redo");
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
      if (step.action != "delete") {
        EXPECT_TRUE(shown.empty());  // every other action succeeds
      }
    }
  }
}
