/*
 * Saves animations and compares what comes back, byte for byte where nothing was edited and joint
 * by joint where something was. LoadAnimFile supplies the sample and fixture animations,
 * EncodeAnim gives the bytes in memory and WriteAnimFile puts them on disk, so both routes are
 * held to the same result. The remaining tests hand the writer a frame or a path it must refuse,
 * then look at what is left on disk. Each test writes into a TScratchDir of its own.
 */
#include <cstring>
#include <filesystem>

#include "errors/errors.h"
#include "gtest/gtest.h"
#include "model/anim_file.h"
#include "model/pose_edit.h"
#include "tests/support/message.h"
#include "tests/support/scratch.h"

namespace {
const std::vector<std::string> kSamples = {"default", "idle", "jump", "run", "wave", "tpose"};

std::string SamplePath(const std::string& name) {
  return std::string(CHARMAKER_DATA_DIR) + "/animations/" + name;
}

// Comparing floats with == would let 0.0 pass for -0.0 and would fail a NaN against itself; the
// copied bits tell exactly whether the stored value is the same.
uint32_t BitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

// Every joint as it is: same floats bit for bit, ids, names and parent positions.
void ExpectSameJoints(const TAnim& a, const TAnim& b, const std::string& what) {
  // A failed ASSERT returns from this helper only, before the loops index past the shorter list;
  // the calling test goes on.
  ASSERT_EQ(a.framelist.size(), b.framelist.size()) << what;
  for (size_t k = 0; k < a.framelist.size(); ++k) {
    const TFrame &fa = *a.framelist[k], &fb = *b.framelist[k];
    EXPECT_EQ(fb.num, int32_t(k)) << what;
    ASSERT_EQ(fa.joints.size(), fb.joints.size()) << what;
    for (size_t j = 0; j < fa.joints.size(); ++j) {
      const TJoint &ja = fa.joints[j], &jb = fb.joints[j];
      const std::string where =
          what + ", frame " + std::to_string(k) + " joint " + std::to_string(j);
      EXPECT_EQ(BitsOf(ja.x), BitsOf(jb.x)) << where;
      EXPECT_EQ(BitsOf(ja.y), BitsOf(jb.y)) << where;
      EXPECT_EQ(ja.id, jb.id) << where;
      EXPECT_EQ(ja.name, jb.name) << where;
      // Parent pointers lead into each frame's own joint array, so they differ between two loads.
      // Their distance from the array's start is comparable, with -1 standing for a root.
      EXPECT_EQ(ja.parent ? ja.parent - fa.joints.data() : -1,
                jb.parent ? jb.parent - fb.joints.data() : -1)
          << where;
    }
  }
}

}  // namespace

TEST(AnimWriteTest, SampleAnimationsWriteBackByteForByte) {
  TScratchDir dir;
  for (const std::string& name : kSamples) {
    const std::vector<uint8_t> bytes = ReadBytes(SamplePath(name));
    ASSERT_FALSE(bytes.empty()) << name;
    auto anim = LoadAnimFile(SamplePath(name), name);
    EXPECT_EQ(EncodeAnim(*anim), bytes) << name;
    const std::string path = dir.path + "/" + name;
    WriteAnimFile(*anim, path);
    EXPECT_EQ(ReadBytes(path), bytes) << name;
    ExpectSameJoints(*anim, *LoadAnimFile(path, name), name);
  }
}

// Another tool's file whose roots have parent id 0 (ours write 65535): saved unchanged, it is
// the same file, and an edit of a position changes only that position's bytes.
TEST(AnimWriteTest, RootsKeepTheParentIdTheyWereReadWith) {
  TScratchDir dir;
  const std::string fixture = std::string(CHARMAKER_FIXTURES_DIR) + "/anim/root-parent-zero";
  const std::vector<uint8_t> bytes = ReadBytes(fixture);
  ASSERT_EQ(bytes.size(), 157u);
  auto anim = LoadAnimFile(fixture, "root-parent-zero");
  // The stored parent id 0 must load as no parent at all, or the byte comparison below would not
  // be testing a root.
  ASSERT_EQ(anim->framelist[1]->joints[0].parent, nullptr);
  const std::string path = dir.path + "/saved";
  WriteAnimFile(*anim, path);
  EXPECT_EQ(ReadBytes(path), bytes);

  // Expected is the original file with four bytes replaced, so the copy must carry the roots'
  // stored parent ids along with the joints.
  auto edited = CopyAnim(*anim);
  NudgeJoint(*edited->framelist[1], 3, 0.25f, 0);
  std::vector<uint8_t> expected = bytes;
  // Taken from the edited joint, so the test checks how x is encoded and not the sum the nudge
  // made. It fills bytes 149 to 152 of 157; y follows, unchanged by a nudge of 0.
  const float x = edited->framelist[1]->joints[3].x;
  std::memcpy(&expected[157 - 8], &x, 4);  // the frame's last record ends with x and y
  EXPECT_EQ(EncodeAnim(*edited), expected);
}

// A parent that the file's rule would not find again is refused rather than written as
// another tree.
TEST(AnimWriteTest, AParentTheFileCannotNameIsRefused) {
  TScratchDir dir;
  auto anim = std::make_shared<TAnim>();
  auto frame = std::make_shared<TFrame>();
  // Sized before any parent is set, because growing the vector later could move the joints and
  // leave those pointers dangling.
  frame->joints.resize(3);
  for (TJoint& joint : frame->joints) joint.frame = frame.get();
  frame->joints[0].id = 4;
  // Joints 0 and 1 share id 4 on purpose: a stored parent id of 4 can then mean only the first of
  // them.
  frame->joints[1].id = 4;
  frame->joints[2].id = 5;
  frame->joints[2].parent = &frame->joints[1];  // the rule would give joint 0
  anim->framelist.push_back(frame);
  const std::string path = dir.path + "/a";
  EXPECT_EQ(MessageOf([&] { WriteAnimFile(*anim, path); }),
            "Could not save animation '" + path +
                "': a joint's parent is not the first earlier joint with its id");
  EXPECT_FALSE(std::filesystem::exists(path));
  frame->joints[2].parent = &frame->joints[0];
  WriteAnimFile(*anim, path);
  // Roots made here take the highest id no earlier joint carries.
  const std::vector<uint8_t> written = ReadBytes(path);
  // Ids are stored low byte first, two bytes into a record. The records of these unnamed joints
  // start at 5, 21 and 37, and the third holds its parent's id, 4.
  EXPECT_EQ(written[5 + 2] | (written[5 + 3] << 8), 65535);
  EXPECT_EQ(written[5 + 16 + 2] | (written[5 + 16 + 3] << 8), 65535);
  EXPECT_EQ(written[5 + 32 + 2] | (written[5 + 32 + 3] << 8), 4);
}

TEST(AnimWriteTest, AnEditedAnimationReadsBackAsEdited) {
  TScratchDir dir;
  auto anim = CopyAnim(*LoadAnimFile(SamplePath("run"), "run"));
  // The joint edits through this reference come before the calls that insert, move and delete
  // frames, which change the list it was taken from.
  TFrame& frame = *anim->framelist[1];
  // Turns by angles whose results are far from round numbers, a stretch and a nudge.
  RotateJoint(frame, 3, 0.123456f, 0.987654f);
  RotateJoint(frame, 1, -0.3f, 0.7f);
  StretchJoint(frame, 5, 0.31f, 0.29f);
  NudgeJoint(*anim->framelist[0], 0, 1.0f / 300, -1.0f / 700);
  InsertInbetweens(*anim, 2, 7);
  MoveFrame(*anim, 4, -3);
  DeleteFrame(*anim, 0);
  const std::string path = dir.path + "/run";
  WriteAnimFile(*anim, path);
  ExpectSameJoints(*anim, *LoadAnimFile(path, "run"), "edited run");
}

TEST(AnimWriteTest, AFailedSaveLeavesTheFileAsItWas) {
  TScratchDir dir;
  const std::string path = dir.Write("kept", std::string("old bytes"));
  auto anim = LoadAnimFile(SamplePath("wave"), "wave");
  auto uneven = CopyAnim(*anim);
  // Only the copy loses a joint: the two saves further down need the intact animation, so that the
  // path alone makes them fail.
  uneven->framelist[1]->joints.pop_back();
  EXPECT_EQ(MessageOf([&] { WriteAnimFile(*uneven, path); }),
            "Could not save animation '" + path + "': its frames have different numbers of joints");
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'}));

  const std::string missing = dir.path + "/no such folder/wave";
  EXPECT_EQ(MessageOf([&] { WriteAnimFile(*anim, missing); }),
            "Could not save animation '" + missing + "': No such file or directory");
  EXPECT_EQ(MessageOf([&] { WriteAnimFile(*anim, dir.path); }),
            "Could not save animation '" + dir.path + "': Is a directory");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1)
      << "no temporary file is left behind";
}
