// Random looks in the window follow the set's look rules; the crowd preview and the rules
// dialog, with scripted dialogs.
#include "commands/crowd.h"

#include "commands/look.h"
#include "model/look.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/scratch.h"

namespace {
// Five parts with no image files behind them, in a set whose folder is a scratch folder, so
// looks.json can be written and read back. The rules are only built in memory here; a test that
// wants them on disk calls WriteLookRules itself, and the others put their own file there.
struct CrowdCommandTest : CommandTest {
  TScratchDir folder;
  TLookRules rules;
  void SetUp() override {
    CommandTest::SetUp();
    GiveParts(editor, {{"hand", 4}, {"head", 5}, {"leg", 7}, {"lowerarm", 5}, {"torso", 3}});
    Doc.imageset.folder = folder.path;
    rules.palettes["skin"] = {{250, 220, 200}, {120, 80, 50}};
    rules.tints = {{{"head", "hand"}, "skin"}};
    // The torso has 3 cells and the lower arm 5, so a cell number that both of them have is 0, 1
    // or 2.
    rules.cells = {{{"torso", "lowerarm"}}};
    // GiveParts has already started the history, but the folder was set after that; starting
    // afresh makes the finished set-up the state with nothing to undo.
    StartHistory(editor);
  }
};

TRgb TintOf(const TPartLook& part) {
  return {part.red, part.green, part.blue};
}
}  // namespace

TEST_F(CrowdCommandTest, RandomLookFollowsTheSetsRulesAndIsTheBatchsFirstLook) {
  WriteLookRules(rules, folder.path);
  const TLook start = Doc.look;
  for (uint64_t seed = 0; seed < 40; ++seed) {
    // Seeding before every command lets RandomLooks repeat the same draw below from the same seed.
    SeedRandomLook(editor, seed);
    RandomLookCommand(context);
    SCOPED_TRACE(seed);
    EXPECT_EQ(Doc.look.at("torso").cell, Doc.look.at("lowerarm").cell);
    EXPECT_EQ(TintOf(Doc.look.at("head")), TintOf(Doc.look.at("hand")));
    // Doc.look is already the command's result here, so the match also needs the draw to come out
    // the same from that look as from the one before it.
    EXPECT_EQ(Doc.look, RandomLooks(Doc.look, Doc.imageset, rules, {}, 1, seed)[0]);
  }
  EXPECT_TRUE(shown.empty());
  // Shows that the command did change the look, since parts left at equal defaults could meet the
  // two rule checks above.
  EXPECT_NE(Doc.look, start);
}

TEST_F(CrowdCommandTest, ABrokenRulesFileIsToldOnceAndRandomLooksFallBack) {
  // This is well-formed JSON, but a palette without colours leaves nothing to pick from.
  folder.Write("looks.json", "{\"palettes\": {\"skin\": []}}");
  std::vector<std::string> statuses;
  dialogs.status = [&](const std::string& text) { statuses.push_back(text); };
  for (int i = 0; i < 3; ++i) RandomLookCommand(context);
  const std::string message = "Could not read look rules '" + folder.path +
                              "/looks.json': \"palettes.skin\" is empty; random looks pick every "
                              "part on its own";
  EXPECT_EQ(shown, (std::vector<TShownBox>{{message, false}}));
  // Parts the set lacks are a line in the status bar, once.
  rules.cells[0].parts.push_back("tail");
  // Replaces the broken file with readable rules, in which 'tail' now shares a cell with the torso
  // and the lower arm.
  WriteLookRules(rules, folder.path);
  for (int i = 0; i < 2; ++i) RandomLookCommand(context);
  EXPECT_EQ(statuses, (std::vector<std::string>{folder.path + "/looks.json: the image set has no "
                                                              "part 'tail'; skipped"}));
}

TEST_F(CrowdCommandTest, ALookClickedInTheCrowdPreviewBecomesTheCharactersInOneStep) {
  WriteLookRules(rules, folder.path);
  SeedRandomLook(editor, 21);
  const TLook start = Doc.look;
  std::vector<size_t> drawn;
  // Plays the user who looks at round 0, goes on to round 1, comes back, and clicks look 3 of
  // round 1.
  dialogs.crowdPreview = [&](const TDrawCrowd& draw) {
    drawn.push_back(draw(0).size());
    drawn.push_back(draw(1).size());
    drawn.push_back(draw(0).size());  // a round shown again is the same round
    return std::optional<TCrowdPick>(TCrowdPick{1, 3});
  };
  CrowdPreviewCommand(context);
  EXPECT_EQ(drawn, (std::vector<size_t>{20, 20, 20}));
  // Repeats the seeds by hand: from 21 the first NextRandom gives round 0's seed and the second
  // gives round 1's, whose look 3 is the pick {1, 3}. Showing round 0 again must not move this
  // sequence on.
  uint64_t state = 21;
  NextRandom(state);  // round 0's seed
  const TLook expected =
      RandomLooks(start, Doc.imageset, rules, {}, kCrowdLooks, NextRandom(state))[3];
  EXPECT_EQ(Doc.look, expected);
  EXPECT_EQ(UndoText(editor), "Undo Pick Look");
  // A single undo has to bring back the starting look and leave nothing more to undo, which proves
  // the pick was one step.
  UndoCommand(editor);
  EXPECT_EQ(Doc.look, start);
  EXPECT_FALSE(CanUndo(editor));

  // Closing the preview changes nothing.
  dialogs.crowdPreview = [](const TDrawCrowd& draw) {
    // Draws a round before closing, so that drawing by itself is also shown to leave the editor
    // alone.
    draw(0);
    return std::optional<TCrowdPick>();
  };
  TStateSnapshot before(editor);
  CrowdPreviewCommand(context);
  ExpectUnchanged(editor, before);
}

TEST_F(CrowdCommandTest, PalettesAndOutfitsEditsTheSetsRulesFileAndNotTheCharacter) {
  WriteLookRules(rules, folder.path);
  TLookRules edited = rules;
  edited.palettes["cloth"] = {{10, 20, 30}};
  edited.tints.push_back({{"torso"}, "cloth"});
  std::vector<std::string> partsShown;
  size_t previews = 0;
  dialogs.lookRules = [&](const TLookRules& initial, const std::vector<std::string>& parts,
                          const TPreviewLooks& preview) {
    EXPECT_EQ(initial, rules);
    partsShown = parts;
    previews = preview(initial).size();
    return std::optional<TLookRules>(edited);
  };
  TStateSnapshot before(editor);
  LookRulesCommand(context);
  // The edited rules go to the set's file and not into the document, so even the undo state stays
  // the same.
  ExpectUnchanged(editor, before);
  EXPECT_EQ(partsShown, (std::vector<std::string>{"hand", "head", "leg", "lowerarm", "torso"}));
  EXPECT_EQ(previews, size_t(kPreviewLooks));
  EXPECT_EQ(LoadLookRules(folder.path), edited);

  // Cancel writes nothing; a broken file is told and the dialog starts empty.
  folder.Write("looks.json", "not json");
  // Starts out filled, so that finding it empty afterwards proves the dialog was really opened
  // with empty rules.
  TLookRules opened = rules;
  dialogs.lookRules = [&](const TLookRules& initial, const std::vector<std::string>&,
                          const TPreviewLooks&) {
    opened = initial;
    return std::optional<TLookRules>();
  };
  LookRulesCommand(context);
  EXPECT_EQ(opened, TLookRules());
  ASSERT_EQ(shown.size(), 1u);
  // Finding the text at position 0 makes this a prefix test; the reason that follows it is left
  // open.
  EXPECT_EQ(shown[0].text.rfind("Could not read look rules '" + folder.path + "/looks.json'", 0),
            0u);
  // The unreadable file keeps its bytes: cancelling does not write the empty rules over it.
  EXPECT_EQ(ReadBytes(folder.path + "/looks.json"),
            std::vector<uint8_t>({'n', 'o', 't', ' ', 'j', 's', 'o', 'n'}));
}
