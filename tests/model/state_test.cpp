#include "model/state.h"

#include "gtest/gtest.h"

namespace {
std::shared_ptr<TAnim> AnimWithFrames(int count) {
  auto anim = std::make_shared<TAnim>();
  for (int k = 0; k < count; ++k) {
    auto frame = std::make_shared<TFrame>();
    frame->num = k;
    anim->framelist.push_back(frame);
  }
  return anim;
}

struct StateTest : testing::Test {
  void SetUp() override { ResetState(); }
  void TearDown() override { ResetState(); }
};
}  // namespace

TEST_F(StateTest, SetFrameWrapsForwardByRemainderAndBackwardToTheLast) {
  View.anim = AnimWithFrames(3);
  struct Case {
    int32_t n, expected;
  } cases[] = {{0, 0}, {2, 2}, {3, 0}, {4, 1}, {7, 1}, {-1, 2}, {-5, 2}, {INT32_MAX, 1},
               {INT32_MIN, 2}};
  for (const Case& c : cases) {
    SetFrame(c.n);
    ASSERT_TRUE(View.frame) << "n " << c.n;
    EXPECT_EQ(View.frame, View.anim->framelist[size_t(c.expected)]) << "n " << c.n;
  }
}

TEST_F(StateTest, SetFrameWithOneFrameAlwaysSelectsIt) {
  View.anim = AnimWithFrames(1);
  for (int32_t n : {-7, -1, 0, 1, 2, 1000}) {
    SetFrame(n);
    EXPECT_EQ(View.frame, View.anim->framelist[0]) << "n " << n;
  }
}

TEST_F(StateTest, SetFrameWithoutFramesLeavesTheCurrentFrame) {
  auto previous = AnimWithFrames(2);
  View.frame = previous->framelist[1];
  View.anim = AnimWithFrames(0);
  SetFrame(1);
  EXPECT_EQ(View.frame, previous->framelist[1]);
  View.anim.reset();
  SetFrame(0);
  EXPECT_EQ(View.frame, previous->framelist[1]);
}

TEST_F(StateTest, FrameOfADroppedAnimationStaysAlive) {
  View.anim = AnimWithFrames(2);
  SetFrame(1);
  View.anim = AnimWithFrames(5);
  EXPECT_EQ(View.frame->num, 1);
  SetFrame(View.frame->num + 1);
  EXPECT_EQ(View.frame, View.anim->framelist[2]);
}

TEST_F(StateTest, NewCharacterTintsEveryLoadedPartWhiteAndChoosesNoCells) {
  for (const char* part : {"leg", "arm", "head"}) Doc.imageset.strips[part] = std::make_shared<TImageStrip>();
  TCharacter character;
  TTextMap white{{"arm", "255"}, {"head", "255"}, {"leg", "255"}};
  EXPECT_EQ(character.bodypartr, white);
  EXPECT_EQ(character.bodypartg, white);
  EXPECT_EQ(character.bodypartb, white);
  EXPECT_TRUE(character.bodypart.empty());

  Doc.imageset.strips["tail"] = std::make_shared<TImageStrip>();
  EXPECT_EQ(character.bodypartr.count("tail"), 0u) << "an existing character gains no parts";
}

TEST_F(StateTest, StartValues) {
  EXPECT_FALSE(Character);
  EXPECT_FALSE(View.anim);
  EXPECT_FALSE(View.frame);
  EXPECT_EQ(Doc.zoom, 1);
  EXPECT_EQ(Doc.imageset.size, 0);
  EXPECT_FALSE(IsModified());
  EXPECT_EQ(View.part, "");
  EXPECT_EQ(View.frameDelay, 200);
  EXPECT_EQ(View.lastFrameTime, 0);
}
