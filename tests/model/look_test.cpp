#include "model/look.h"

#include <set>

#include "gtest/gtest.h"
#include "model/state.h"

namespace {
struct LookTest : testing::Test {
  void SetUp() override { ResetState(); }
  void TearDown() override { ResetState(); }
};
}  // namespace

TEST_F(LookTest, GeneratorGivesTheSameNumbersEverywhere) {
  // The published splitmix64 sequence for this seed: a fixed seed is the same look on every
  // machine and with every compiler.
  uint64_t state = 1234567;
  for (uint64_t expected : {6457827717110365317ull, 3203168211198807973ull, 9817491932198370423ull,
                            4593380528125082431ull, 16408922859458223821ull})
    EXPECT_EQ(NextRandom(state), expected);
}

TEST_F(LookTest, RandomCellsReachEveryCellOfEveryPartAndKeepTints) {
  TTextMap counts{{"arm", "3"}, {"head", "1"}, {"leg", "7"}, {"broken", "0"}};
  TCharacter character;
  character.bodypart["broken"] = "5";
  character.bodypartr = {{"arm", "10"}, {"leg", "20"}};
  TTextMap tints = character.bodypartr;
  std::map<std::string, std::set<int32_t>> seen;
  uint64_t state = 99;
  for (int roll = 0; roll < 300; ++roll) {
    RandomizeCells(character, counts, state);
    for (const auto& [part, cell] : character.bodypart) seen[part].insert(TextToInt(cell));
  }
  EXPECT_EQ(seen["arm"], (std::set<int32_t>{0, 1, 2}));
  EXPECT_EQ(seen["head"], (std::set<int32_t>{0}));
  EXPECT_EQ(seen["leg"], (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(seen["broken"], (std::set<int32_t>{5}));  // no cell to choose: left alone
  EXPECT_EQ(character.bodypartr, tints);
}

TEST_F(LookTest, DefaultLookIsCellZeroUntintedForEveryPartOnly) {
  TCharacter character;
  character.bodypart = {{"arm", "2"}, {"", "4"}};
  character.bodypartr = {{"arm", "1"}, {"gone", "9"}};
  character.bodypartb = {{"leg", "0"}};
  DefaultLook(character, {{"arm", "3"}, {"leg", "1"}});
  TTextMap white{{"arm", "255"}, {"leg", "255"}};
  EXPECT_EQ(character.bodypart, (TTextMap{{"arm", "0"}, {"leg", "0"}}));
  EXPECT_EQ(character.bodypartr, white);
  EXPECT_EQ(character.bodypartg, white);
  EXPECT_EQ(character.bodypartb, white);
}
