/*
 * Checks how looks are made, a look being a map from part name to a cell and a tint. RandomLook
 * takes a look, a set, the fixed parts and a generator state that it moves on, so equal states
 * give equal looks and calls to be compared need states of their own. With rules, the parts of a
 * group also share a cell or a palette colour. RulesForRandomLooks fetches those rules from the
 * set's folder and reports trouble as notes.
 */
#include "model/look.h"

#include <algorithm>
#include <set>

#include "gtest/gtest.h"
#include "tests/support/scratch.h"

namespace {
struct LookTest : testing::Test {};
}  // namespace

TEST_F(LookTest, GeneratorGivesTheSameNumbersEverywhere) {
  // The published splitmix64 sequence for this seed: a fixed seed is the same look on every
  // machine and with every compiler.
  uint64_t state = 1234567;
  // Each call moves state on, so the values must be compared in exactly this order.
  for (uint64_t expected : {6457827717110365317ull, 3203168211198807973ull, 9817491932198370423ull,
                            4593380528125082431ull, 16408922859458223821ull})
    EXPECT_EQ(NextRandom(state), expected);
}

namespace {
// The cells are empty images: these tests depend only on how many a strip has.
std::shared_ptr<TImageStrip> StripOf(int cells) {
  auto strip = std::make_shared<TImageStrip>();
  strip->cells.resize(size_t(cells));
  return strip;
}
}  // namespace

TEST_F(LookTest, RandomCellsReachEveryCellOfEveryPartAndKeepTintsAndFixedParts) {
  TImageSet set{"set", 32, {{"arm", StripOf(3)}, {"head", StripOf(1)}, {"leg", StripOf(7)}}};
  TLook look = DefaultLook(set);
  // Red 10 and cell 5 are marks to watch. Each roll starts from the look of the one before, so a
  // tint or a fixed cell lost once would stay lost.
  look["arm"].red = 10;
  look["leg"].cell = 5;
  std::map<std::string, std::set<int32_t>> seen;
  uint64_t state = 99;
  // The state runs on through the rolls, which draws further along one sequence. As the seed is
  // fixed, the cells reached are the same on every run.
  for (int roll = 0; roll < 300; ++roll) {
    look = RandomLook(look, set, {"leg"}, state);
    for (const auto& [part, shown] : look) seen[part].insert(shown.cell);
    EXPECT_EQ(look["arm"].red, 10);
  }
  EXPECT_EQ(seen["arm"], (std::set<int32_t>{0, 1, 2}));
  EXPECT_EQ(seen["head"], (std::set<int32_t>{0}));
  EXPECT_EQ(seen["leg"], (std::set<int32_t>{5}));  // fixed
}

TEST_F(LookTest, FixingAPartLeavesTheOtherPartsCellsAsTheyWere) {
  TImageSet set{"set", 32, {{"arm", StripOf(9)}, {"head", StripOf(9)}, {"leg", StripOf(9)}}};
  // Both calls start from the same seed. A fixed part must still use up its draw: if head were
  // skipped without one, leg, which follows it in the map, would get head's number. Equal states
  // at the end show that both calls drew equally often.
  uint64_t free = 5, fixed = 5;
  TLook all = RandomLook(DefaultLook(set), set, {}, free);
  TLook some = RandomLook(DefaultLook(set), set, {"head"}, fixed);
  EXPECT_EQ(some["arm"], all["arm"]);
  EXPECT_EQ(some["leg"], all["leg"]);
  EXPECT_EQ(some["head"].cell, 0);
  EXPECT_EQ(free, fixed);
}

TEST_F(LookTest, DefaultLookIsCellZeroUntintedForEveryPartOnly) {
  TImageSet set{"set", 32, {{"arm", StripOf(3)}, {"leg", StripOf(1)}}};
  EXPECT_EQ(DefaultLook(set), (TLook{{"arm", {}}, {"leg", {}}}));
  // A part with no entry in the look is answered with cell 0 and full channels, the same as a
  // default entry.
  EXPECT_EQ(PartLookOf(TLook{}, "arm"), (TPartLook{0, 255, 255, 255}));
}

namespace {
// A set shaped like the samples, with strips of different lengths so that a cell group must
// stay below the shortest.
TImageSet SampleLikeSet() {
  return {"set",
          32,
          {{"head", StripOf(5)},
           {"hand", StripOf(4)},
           {"torso", StripOf(5)},
           {"upperarm", StripOf(3)},
           {"lowerarm", StripOf(5)},
           {"leg", StripOf(6)}}};
}

TLookRules SampleRules() {
  TLookRules rules;
  // The three red values differ, which lets a test count the skin colours used by red alone.
  rules.palettes["skin"] = {{250, 220, 200}, {200, 150, 100}, {120, 80, 50}};
  rules.palettes["cloth"] = {{255, 255, 255}, {60, 90, 200}, {200, 60, 60}, {60, 160, 80}};
  // The set of SampleLikeSet has no "elf". torso and upperarm are in a tint group and a cell
  // group, while lowerarm shares only the cell.
  rules.tints = {{{"head", "hand", "elf"}, "skin"}, {{"torso", "upperarm"}, "cloth"}};
  rules.cells = {{{"torso", "upperarm", "lowerarm"}}};
  return rules;
}

TRgb TintOf(const TPartLook& part) {
  return {part.red, part.green, part.blue};
}
}  // namespace

TEST_F(LookTest, EveryGroupsPartsShareOneCellAndOnePaletteColourOverManySeeds) {
  const TImageSet set = SampleLikeSet();
  const TLookRules rules = SampleRules();
  std::set<int32_t> outfits;
  std::set<uint8_t> skins;
  for (uint64_t seed = 0; seed < 500; ++seed) {
    // Each seed starts again from the default look, so no seed depends on the one before.
    uint64_t state = seed;
    TLook look = RandomLook(DefaultLook(set), set, rules, {}, state);
    SCOPED_TRACE(seed);
    EXPECT_EQ(look.size(), set.strips.size());  // the rules' unknown "elf" is skipped
    EXPECT_EQ(look["torso"].cell, look["upperarm"].cell);
    EXPECT_EQ(look["torso"].cell, look["lowerarm"].cell);
    EXPECT_LT(look["torso"].cell, 3);  // the upper arm's strip is the shortest
    outfits.insert(look["torso"].cell);
    EXPECT_EQ(TintOf(look["head"]), TintOf(look["hand"]));
    EXPECT_EQ(TintOf(look["torso"]), TintOf(look["upperarm"]));
    const auto& skin = rules.palettes.at("skin");
    const auto& cloth = rules.palettes.at("cloth");
    EXPECT_NE(std::find(skin.begin(), skin.end(), TintOf(look["head"])), skin.end());
    EXPECT_NE(std::find(cloth.begin(), cloth.end(), TintOf(look["torso"])), cloth.end());
    EXPECT_EQ(TintOf(look["leg"]), (TRgb{255, 255, 255}));  // in no tint group: kept
    skins.insert(look["head"].red);
  }
  // Sharing must not narrow the choice: over the seeds all three possible cells and all three skin
  // colours come up.
  EXPECT_EQ(outfits, (std::set<int32_t>{0, 1, 2}));
  EXPECT_EQ(skins.size(), 3u);
}

TEST_F(LookTest, AFixedPartKeepsItsCellAndTintAndItsGroupsFollow) {
  const TImageSet set = SampleLikeSet();
  TLook look = DefaultLook(set);
  look["lowerarm"].cell = 2;
  look["hand"] = {1, 10, 20, 30};
  // The first list fixes cells, the second tints. The rest of the group takes the fixed member's
  // value in place of a draw, so head gets 10, 20, 30 although the skin palette has no such
  // colour.
  TFixedParts fixed{{"lowerarm"}, {"hand"}};
  for (uint64_t seed = 0; seed < 100; ++seed) {
    uint64_t state = seed;
    TLook random = RandomLook(look, set, SampleRules(), fixed, state);
    SCOPED_TRACE(seed);
    EXPECT_EQ(random["lowerarm"].cell, 2);
    EXPECT_EQ(random["torso"].cell, 2);
    EXPECT_EQ(random["upperarm"].cell, 2);
    EXPECT_EQ(TintOf(random["hand"]), (TRgb{10, 20, 30}));
    EXPECT_EQ(TintOf(random["head"]), (TRgb{10, 20, 30}));
  }
  // A fixed cell beyond a group member's strip: that member keeps a cell of its own.
  look["lowerarm"].cell = 4;
  uint64_t state = 3;
  TLook random = RandomLook(look, set, SampleRules(), fixed, state);
  // torso has 5 cells and can follow to cell 4; upperarm has only cells 0 to 2.
  EXPECT_EQ(random["torso"].cell, 4);
  EXPECT_LT(random["upperarm"].cell, 3);
}

TEST_F(LookTest, WithoutRulesTheLooksAreTodaysAndRulesDrawAfterTheParts) {
  const TImageSet set = SampleLikeSet();
  // Three states from one seed, because each call moves its own.
  uint64_t plain = 11, empty = 11, ruled = 11;
  TLook a = RandomLook(DefaultLook(set), set, {}, plain);
  TLook b = RandomLook(DefaultLook(set), set, TLookRules(), TFixedParts(), empty);
  EXPECT_EQ(a, b);
  // Equal states mean that empty rules cost no extra draw.
  EXPECT_EQ(plain, empty);
  // The parts in no group get the same cells with rules as without.
  TLook c = RandomLook(DefaultLook(set), set, SampleRules(), {}, ruled);
  // Draws for the rules come after those for the parts, so they do not shift these cells. head is
  // compared by cell only, since its tint now comes from the skin palette.
  EXPECT_EQ(c["leg"], a["leg"]);
  EXPECT_EQ(c["head"].cell, a["head"].cell);
}

TEST_F(LookTest, ABrokenOrPartlyUnknownRulesFileIsToldAndABrokenOneGivesNoRules) {
  TScratchDir dir;
  TImageSet set = SampleLikeSet();
  set.folder = dir.path;
  std::vector<std::string> notes;
  // The folder has no looks.json yet, which is no trouble: empty rules and no note.
  EXPECT_EQ(RulesForRandomLooks(set, notes), TLookRules());
  EXPECT_TRUE(notes.empty());

  WriteLookRules(SampleRules(), dir.path);
  // An unknown part gives a note but does not change the rules: they come back with "elf" still in
  // them, and RandomLook passes over it.
  EXPECT_EQ(RulesForRandomLooks(set, notes), SampleRules());
  EXPECT_EQ(notes,
            (std::vector<std::string>{dir.path + "/looks.json: the image set has no part 'elf'; "
                                                 "skipped"}));
  // Emptied so that the last comparison sees only the note about the broken file.
  notes.clear();
  dir.Write("looks.json", "{\"tints\": 3}");
  // The parser's message ends up in a note instead of a throw, and the empty rules let random
  // looks go on with each part by itself.
  EXPECT_EQ(RulesForRandomLooks(set, notes), TLookRules());
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "Could not read look rules '" + dir.path +
                       "/looks.json': \"tints\" must be a list of groups; random looks pick every "
                       "part on its own"}));
}
