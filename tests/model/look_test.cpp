#include "model/look.h"

#include <set>

#include "gtest/gtest.h"

namespace {
struct LookTest : testing::Test {};
}  // namespace

TEST_F(LookTest, GeneratorGivesTheSameNumbersEverywhere) {
  // The published splitmix64 sequence for this seed: a fixed seed is the same look on every
  // machine and with every compiler.
  uint64_t state = 1234567;
  for (uint64_t expected : {6457827717110365317ull, 3203168211198807973ull, 9817491932198370423ull,
                            4593380528125082431ull, 16408922859458223821ull})
    EXPECT_EQ(NextRandom(state), expected);
}

namespace {
std::shared_ptr<TImageStrip> StripOf(int cells) {
  auto strip = std::make_shared<TImageStrip>();
  strip->cells.resize(size_t(cells));
  return strip;
}
}  // namespace

TEST_F(LookTest, RandomCellsReachEveryCellOfEveryPartAndKeepTintsAndFixedParts) {
  TImageSet set{"set", 32, {{"arm", StripOf(3)}, {"head", StripOf(1)}, {"leg", StripOf(7)}}};
  TLook look = DefaultLook(set);
  look["arm"].red = 10;
  look["leg"].cell = 5;
  std::map<std::string, std::set<int32_t>> seen;
  uint64_t state = 99;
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
  EXPECT_EQ(PartLookOf(TLook{}, "arm"), (TPartLook{0, 255, 255, 255}));
}
