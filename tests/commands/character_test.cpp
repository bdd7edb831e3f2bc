/*
 * Saves, opens and starts characters through the commands, in a scratch folder that is also the
 * working folder. Character files are small JSON texts, and the paths in them are relative to the
 * folder of the file itself. The tests put confirmations and paths into the fixture's queues, run
 * a command, then look at the document, the view, the controls and the undo state together. A
 * refused or failed command is checked against a snapshot taken just before it, so that a partial
 * change shows up.
 */
#include "commands/character.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "commands/animations.h"
#include "commands/appearance.h"
#include "commands/editor.h"
#include "commands/history.h"
#include "commands/imagesets.h"
#include "model/character_load.h"
#include "tests/commands/character_fixture.h"

namespace {
struct CharacterTest : CharacterFileTest {
  // The program with the knight edited: cells, a tint, two animations, zoom and options.
  void GiveEditedKnight() {
    // The set is switched first because the cells and tints below belong to its parts. The writes
    // after it go straight into the document, past the commands a user would go through.
    ChangeImageSet(editor, dir.path + "/imagesets/knight", "knight");
    Doc.look["arm"].cell = 2;
    Doc.look["head"] = {0, 10, 20, 30};
    for (const char* name : {"walk", "run"}) {
      Doc.animations.push_back(LoadAnimFile(dir.path + "/animations/" + name, name));
    }
    View.anim = Doc.animations[0];
    // The second frame, so that opening a character, which shows frame 0, can be told from leaving
    // the view alone.
    View.frame = View.anim->framelist[1];
    Doc.zoom = 3;
    Doc.options.padding = 5;
    Doc.options.background = TBackground::Transparent;
  }
};
}  // namespace

TEST_F(CharacterTest, SaveThenOpenFromAnotherFolderGivesTheSameCharacter) {
  GiveEditedKnight();
  saveAnswers = {dir.path + "/a/hero.character"};
  SaveCharacterCommand(context);  // no path yet: asks as Save As
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(IsModified(editor));
  EXPECT_EQ(Doc.path, dir.path + "/a/hero.character");
  // Taken before the reset, because the document it is built from is about to be emptied.
  TCharacterFile saved = CharacterFileOf(Doc);

  // From here on, what the checks find must have come from the file and not from the editing
  // above.
  ResetEditor(editor);
  TWorkingDir cwd(dir.path + "/b");
  ASSERT_TRUE(OpenCharacterPath(context, "../a/hero.character"));
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(IsModified(editor));
  EXPECT_FALSE(CanUndo(editor));
  EXPECT_EQ(Doc.path, "../a/hero.character");
  EXPECT_EQ(Doc.look, (TLook{{"arm", {2, 255, 255, 255}}, {"head", {0, 10, 20, 30}}}));
  EXPECT_EQ(Doc.imageset.size, 16);
  EXPECT_EQ(int(Doc.zoom), 3);
  EXPECT_EQ(Doc.options, saved.options);
  ASSERT_EQ(AnimNames(editor), (std::vector<std::string>{"walk", "run"}));
  EXPECT_EQ(Doc.animations[1]->framelist.size(), 2u);
  EXPECT_EQ(View.anim, Doc.animations[0]);
  EXPECT_EQ(View.frame, View.anim->framelist[0]);
  // The controls show the new set's first part.
  EXPECT_EQ(Controls().parts, (std::vector<std::string>{"arm", "head"}));
  EXPECT_EQ(View.part, "arm");
  EXPECT_EQ(Controls().stepper.highest, 2);
  EXPECT_EQ(Controls().stepper.value, 2);
  EXPECT_TRUE(View.redraw);

  // Saved again from here, the file names the same folders.
  std::string again = dir.path + "/b/again.character";
  saveAnswers = {again};
  SaveCharacterAsCommand(context);
  TCharacterFile reread = ReadCharacterFile(again);
  // The two files may spell the same folder differently, so both paths are resolved before they
  // are compared.
  EXPECT_EQ(std::filesystem::canonical(reread.imageset),
            std::filesystem::canonical(saved.imageset));
  EXPECT_EQ(reread.parts, saved.parts);
  EXPECT_EQ(reread.zoom, 3);
}

TEST_F(CharacterTest, HostileFilesAreReportedAndChangeNothing) {
  // Sound pieces to build on, so that a case fails for its one bad part and not for a missing set
  // or list of animations.
  const std::string anims = R"("animations": ["../animations/walk"])";
  const std::string set = R"("imageset": "../imagesets/knight")";
  // The reason has to appear somewhere in the message, so a short one such as "JSON" leaves the
  // wording open. In the beyond-strip case head has two cells, which makes 2 the lowest cell that
  // is refused.
  struct TCase {
    std::string name;
    std::string text;
    std::string reason;
  } cases[] = {
      {"not-json", "hello", "it is not JSON text"},
      {"truncated", R"({"charmaker": 1, "imageset": "../ima)", "it is not JSON text"},
      {"empty", "", "the file is empty"},
      {"array", "[]", "it holds no JSON object"},
      {"future", R"({"charmaker": 2})", "saved by a newer version of charmaker"},
      {"wrong-type", R"({"charmaker": 1, "imageset": [], )" + anims + "}", "must be a path"},
      {"negative", "{\"charmaker\": 1, " + set + ", " + anims + R"(, "zoom": -3})",
       "\"zoom\" must be a whole number from 1 to 255"},
      {"huge", "{\"charmaker\": 1, " + set + ", " + anims + R"(, "zoom": 1e999})", "JSON"},
      {"beyond-strip",
       "{\"charmaker\": 1, " + set + ", " + anims + R"(, "parts": {"head": {"cell": 2}}})",
       "part 'head' shows cell 2, but its strip has cells 0 to 1"},
      {"nested", std::string(1000, '[') + std::string(1000, ']'), "nested deeper"},
      {"utf8", "{\"charmaker\": 1, \"imageset\": \"\xC0\xAF\"}", "ill-formed UTF-8"},
      {"no-set", R"({"charmaker": 1, "imageset": "../imagesets/gone", )" + anims + "}",
       "Image set not found 'gone'!"},
      {"no-anim", "{\"charmaker\": 1, " + set + R"(, "animations": ["../animations/walk",
          "../animations/gone"]})",
       "Could not find animation file 'gone'!"},
  };
  for (const TCase& c : cases) dir.Write("a/" + c.name + ".character", c.text);
  std::string big = dir.Write("a/big.character", "{}");
  std::filesystem::resize_file(big, uint64_t(100) << 20);  // sparse: costs no disk
  std::string pipe = dir.path + "/a/pipe.character";
  // Opening a pipe to read normally waits for a writer, and none comes here, so a loader that
  // simply opened it would hang the test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  dir.MakeDir("a/folder.character");
  std::vector<std::pair<std::string, std::string>> files;
  for (const TCase& c : cases) files.push_back({"a/" + c.name + ".character", c.reason});
  files.push_back({"a/big.character", "larger than 16 MiB"});
  files.push_back({"a/pipe.character", "it is not a regular file"});
  files.push_back({"a/folder.character", "it is a folder"});
  files.push_back({"a/missing.character", "does not exist"});

  // Edited cells, tints, zoom and options make a half-finished load visible, where a plain
  // start-up state could hide it.
  GiveEditedKnight();
  Doc.path = "before.character";
  for (const auto& [file, reason] : files) {
    SCOPED_TRACE(file);
    shown.clear();
    TStateSnapshot before(editor);
    TExportOptions options = Doc.options;
    EXPECT_FALSE(OpenCharacterPath(context, dir.path + "/" + file));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].serious);
    // The search is held to position 0, so a result of 0 means that the text starts with this
    // prefix.
    EXPECT_EQ(shown[0].text.rfind("Could not open character '" + dir.path + "/" + file + "': ", 0),
              0u)
        << shown[0].text;
    EXPECT_NE(shown[0].text.find(reason), std::string::npos) << shown[0].text;
    ExpectUnchanged(editor, before);
    EXPECT_EQ(Doc.options, options);
    EXPECT_EQ(Doc.path, "before.character");
  }
  std::filesystem::remove(big);
}

TEST_F(CharacterTest, PartsTheSetLacksAreDroppedAndReportedMissingOnesStartPlain) {
  // The file asks for cell 9 of tail, yet it opens: a part that the set lacks is dropped, and its
  // cell is not held against the file. For a part the set does have, a cell beyond the strip
  // refuses the whole file.
  dir.Write("a/x.character", R"({"charmaker": 1, "imageset": "../imagesets/knight",
      "animations": ["../animations/run"], "parts": {"tail": {"cell": 9}, "wing": {},
      "arm": {"cell": 1, "tint": [1, 2, 3]}}})");
  ASSERT_TRUE(OpenCharacterPath(context, dir.path + "/a/x.character"));
  EXPECT_EQ(statuses, (std::vector<std::string>{
                          "The image set has no part 'tail', 'wing'; left out of the character."}));
  // The file does not mention head, but it still gets an entry with the default look, so the look
  // covers both parts of the set.
  EXPECT_EQ(Doc.look, (TLook{{"arm", {1, 1, 2, 3}}, {"head", {}}}));
}

TEST_F(CharacterTest, OpeningAsksFirstWhenUnsavedAndSavingFailsWithoutLosingAnything) {
  GiveEditedKnight();
  saveAnswers = {dir.path + "/a/hero.character"};
  SaveCharacterAsCommand(context);
  // The file holds cell 2 for the arm and the editor now 1, so the cell later tells which of the
  // two survived.
  ChangeCell(1);

  // Cancel: nothing asked further, nothing changed.
  confirmAnswers = {false};
  TStateSnapshot before(editor);
  OpenCharacterCommand(context);
  EXPECT_EQ(confirmed,
            (std::vector<std::string>{"Character has not been saved. Open another character?"}));
  EXPECT_TRUE(typedAsked.empty());
  ExpectUnchanged(editor, before);

  // OK: the requester lists character files; the opened one is saved as it is.
  confirmAnswers = {true};
  pathAnswers = {dir.path + "/a/hero.character"};
  OpenCharacterCommand(context);
  EXPECT_EQ(typedAsked,
            (std::vector<std::string>{"Open Character...|characters/|Character Files|character"}));
  // Back to 2 from the file; the unsaved 1 is given up.
  EXPECT_EQ(Doc.look.at("arm").cell, 2);
  EXPECT_FALSE(IsModified(editor));
  EXPECT_FALSE(CanUndo(editor));

  // Saved: opening asks nothing. Save writes to the file opened, without asking.
  OpenCharacterCommand(context);
  // Still the two confirmations from above. The path queue is empty by now, so the requester
  // answers as if cancelled and the character stays open.
  EXPECT_EQ(confirmed.size(), 2u);
  ChangeCell(0);
  ASSERT_TRUE(IsModified(editor));
  SaveCharacterCommand(context);
  EXPECT_FALSE(IsModified(editor));
  EXPECT_EQ(ReadCharacterFile(dir.path + "/a/hero.character").parts.at("arm").cell, 0);

  // A folder that is not there: a serious box, and the character stays unsaved.
  ChangeCell(1);
  saveAnswers = {dir.path + "/nowhere/x.character"};
  SaveCharacterAsCommand(context);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(
      shown[0].text.rfind("Could not save character '" + dir.path + "/nowhere/x.character'", 0),
      0u);
  EXPECT_TRUE(IsModified(editor));
  // The path that failed is not taken over, so a later Save still writes to hero.character.
  EXPECT_EQ(Doc.path, dir.path + "/a/hero.character");
}

TEST_F(CharacterTest, NewAsksWhenModifiedAndStartsTheStartUpCharacterAfresh) {
  GiveEditedKnight();
  Doc.path = dir.path + "/a/hero.character";
  TStateSnapshot before(editor);
  NewCharacterCommand(context);  // Cancel
  EXPECT_EQ(confirmed,
            (std::vector<std::string>{"Character has not been saved. Start a new character?"}));
  ExpectUnchanged(editor, before);

  confirmAnswers = {true};
  NewCharacterCommand(context);
  EXPECT_EQ(Doc.imageset.folder, "imagesets/default");
  EXPECT_EQ(Doc.look, (TLook{{"arm", {}}, {"leg", {}}}));
  EXPECT_EQ(AnimNames(editor), (std::vector<std::string>{"default"}));
  EXPECT_EQ(View.anim, Doc.animations[0]);
  EXPECT_EQ(View.frame, View.anim->framelist[0]);
  EXPECT_EQ(Controls().parts, (std::vector<std::string>{"arm", "leg"}));
  EXPECT_EQ(Controls().stepper.highest, 1);
  EXPECT_EQ(Doc.zoom, 1);
  EXPECT_EQ(Doc.options, TExportOptions{});
  // With no path the next Save asks for one, as Save As does.
  EXPECT_EQ(Doc.path, "");
  EXPECT_FALSE(IsModified(editor));
  EXPECT_FALSE(CanUndo(editor));

  // Unmodified: asks nothing. A start-up set that cannot be loaded changes nothing.
  std::filesystem::remove_all(dir.path + "/imagesets/default");
  TStateSnapshot fresh(editor);
  NewCharacterCommand(context);
  EXPECT_EQ(confirmed.size(), 2u);
  EXPECT_EQ(shown, (std::vector<TShownBox>{{"Image set not found 'default'!", true}}));
  // The new set has to be loaded before the old character is let go, or this failure would leave
  // the editor half replaced.
  ExpectUnchanged(editor, fresh);
}

// Undo once reached back past an Open into the character opened before, and Save then wrote a
// mixture of the two over the second one's file.
TEST_F(CharacterTest, UndoNeverReachesBackIntoTheCharacterOpenedBefore) {
  // A and B differ in set, animations, parts and zoom, so a mixture of the two cannot pass for B.
  std::string a = dir.Write("a/a.character", R"({"charmaker": 1,
      "imageset": "../imagesets/knight", "animations": ["../animations/walk"],
      "parts": {"arm": {"cell": 2}}, "zoom": 4})");
  std::string b = dir.Write("b/b.character", R"({"charmaker": 1,
      "imageset": "../imagesets/default", "animations": ["../animations/run",
      "../animations/walk"], "parts": {"leg": {"cell": 3, "tint": [10, 20, 30]}}, "zoom": 2,
      "export": {"background": "transparent", "padding": 3, "frameMs": 250, "split": true,
      "atlas": false}})");
  // B as the program writes it, to compare bytes with.
  ASSERT_TRUE(OpenCharacterPath(context, b));
  SaveCharacterCommand(context);
  const std::vector<uint8_t> bytesB = ReadBytes(b);

  for (bool editA : {false, true}) {
    SCOPED_TRACE(editA ? "A edited before opening B" : "A as opened");
    confirmed.clear();
    ASSERT_TRUE(OpenCharacterPath(context, a));
    if (editA) ChangeCell(1);  // arm
    // Used up in the round that edits A. In the other round nothing is asked, and the next
    // assignment replaces the leftover.
    confirmAnswers = {true};
    pathAnswers = {b};
    OpenCharacterCommand(context);
    EXPECT_EQ(confirmed.size(), editA ? 1u : 0u);
    ASSERT_EQ(Doc.path, b);
    TStateSnapshot openedB(editor);
    EXPECT_FALSE(CanUndo(editor));
    // CanUndo has already said no, but the command is run all the same: if it did restore part of
    // A, the Save after it would put that into B's file and the bytes would differ.
    UndoCommand(editor);
    SaveCharacterCommand(context);
    EXPECT_EQ(ReadBytes(b), bytesB);
    ExpectUnchanged(editor, openedB);
    // B says nothing of the arm, so it must stand at the default look and not at the cell 2 or 1
    // it had in A.
    EXPECT_EQ(Doc.look, (TLook{{"arm", {}}, {"leg", {3, 10, 20, 30}}}));
    EXPECT_EQ(AnimNames(editor), (std::vector<std::string>{"run", "walk"}));
    EXPECT_EQ(Controls().parts, (std::vector<std::string>{"arm", "leg"}));
    EXPECT_EQ(Doc.imageset.size, 8);
    EXPECT_EQ(Doc.zoom, 2);
    EXPECT_EQ(Doc.options.padding, 3);
    EXPECT_EQ(View.anim, Doc.animations[0]);
    EXPECT_TRUE(shown.empty());
  }
}

// These changes once left a saved character looking saved, so nothing asked before it was
// replaced or the program quit.
TEST_F(CharacterTest, AnimationAndImageSetChangesMarkAnOpenedCharacterModified) {
  std::string hero = dir.Write("a/hero.character", R"({"charmaker": 1,
      "imageset": "../imagesets/knight", "animations": ["../animations/walk",
      "../animations/run"]})");
  const std::string runFile = dir.path + "/animations/run";
  const std::string defaultSet = dir.path + "/imagesets/default";
  const std::string knightSet = dir.path + "/imagesets/knight";
  // Loading the set that is already in use counts as a change too: the last case expects a
  // modified character and an undo step.
  struct TCase {
    const char* name;
    std::function<void()> change;
    std::string undoText;
  } cases[] = {
      {"animation added", [&] { ASSERT_TRUE(AddAnimPath(context, runFile)); },
       "Undo Add Animation"},
      {"animation deleted",
       [&] {
         View.row = 1;
         DeleteAnim(context);
       },
       "Undo Delete Animation"},
      {"image set switched", [&] { ASSERT_TRUE(ChangeImageSetPath(context, defaultSet)); },
       "Undo Image Set"},
      {"same image set again", [&] { ASSERT_TRUE(ChangeImageSetPath(context, knightSet)); },
       "Undo Image Set"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening the file again gives each case an unmodified character, whatever the case before it
    // did.
    ASSERT_TRUE(OpenCharacterPath(context, hero));
    ASSERT_FALSE(IsModified(editor));
    // An ASSERT inside the change returns from the lambda alone, so the checks below run even when
    // it failed.
    c.change();
    EXPECT_TRUE(IsModified(editor));
    EXPECT_EQ(UndoText(editor), c.undoText);

    confirmed.clear();
    TStateSnapshot changed(editor);
    NewCharacterCommand(context);  // Cancel
    EXPECT_EQ(confirmed,
              (std::vector<std::string>{"Character has not been saved. Start a new character?"}));
    ExpectUnchanged(editor, changed);

    UndoCommand(editor);
    // One undo is enough to get back to the character as opened, which then counts as saved again.
    EXPECT_FALSE(IsModified(editor));
  }
}
