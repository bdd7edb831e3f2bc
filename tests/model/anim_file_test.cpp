/*
 * Checks the animation file loader and encoder against bytes laid out by hand. A small builder
 * chains field writes into a file image, and the fixture writes that image to a scratch folder and
 * loads it back by name. The tests then compare frames, joints and parent links with what went in,
 * or check the error when the bytes are cut short or announce more than they hold. Several also
 * encode the result again, so loader and encoder have to agree on the layout.
 */
#include "model/anim_file.h"

#include <cstring>

#include "errors/errors.h"
#include "gtest/gtest.h"
#include "tests/support/scratch.h"

namespace {
// Builds animation file bytes field by field.
struct TAnimBytes {
  std::vector<uint8_t> bytes;
  // Returns the builder itself, as the other writers do, so a whole file can be written as one
  // chained expression.
  TAnimBytes& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  // Low byte first: 0x1234 is written as 34 12.
  TAnimBytes& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
  TAnimBytes& I32(int32_t v) {
    // The cast to unsigned comes before the shift, so a negative number is cut up as its plain bit
    // pattern: -1 becomes four bytes of FF.
    for (int i = 0; i < 4; ++i) U8(uint8_t(uint32_t(v) >> (8 * i)));
    return *this;
  }
  TAnimBytes& F32(float f) {
    int32_t bits;
    // Copies the float's bits instead of converting its value, so 1.0f is written as 00 00 80 3F
    // and a fraction is not rounded away.
    std::memcpy(&bits, &f, 4);
    return I32(bits);
  }
  // Five bytes: the lead byte, then the two counts. Nothing ties the counts to the records added
  // later, so a test that wants a valid file has to add frames times joints records itself.
  TAnimBytes& Header(uint16_t frames, uint16_t joints, uint8_t lead = 0) {
    return U8(lead).U16(frames).U16(joints);
  }
  // A record takes 16 bytes plus the name. The name is preceded by its length and has no
  // terminator, so an empty name adds nothing.
  TAnimBytes& Joint(uint16_t id, uint16_t parent, const std::string& name, float x = 0,
                    float y = 0) {
    U16(id).U16(parent).I32(int32_t(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    return F32(x).F32(y);
  }
};

struct AnimFileTest : testing::Test {
  TScratchDir dir;
  std::shared_ptr<TAnim> Load(const std::vector<uint8_t>& bytes, const std::string& name = "a") {
    dir.Write("animations/" + name, bytes);
    // LoadAnim gets just a name and looks under animations/ in the working directory, so the
    // scratch folder has to be current during the call.
    TWorkingDir cwd(dir.path);
    return LoadAnim(name);
  }
  // Index of joint's parent within its frame, or -1 for a root.
  static int ParentIndex(const TFrame& frame, size_t j) {
    // The subtraction is meaningful only while the parent lies in this frame's own joint vector,
    // so a link into another frame would not give a valid index.
    const TJoint* parent = frame.joints[j].parent;
    return parent ? int(parent - frame.joints.data()) : -1;
  }
};
}  // namespace

TEST_F(AnimFileTest, ReadsFramesAndJointsInFileOrder) {
  auto anim = Load(TAnimBytes()
                       .Header(2, 3)
                       .Joint(0, 9, "", 0.5f, 0.25f)
                       .Joint(1, 0, "torso", 0.5f, 0.5f)
                       .Joint(2, 1, "head", 0.5f, 0.1f)
                       .Joint(0, 9, "", 1, 2)
                       .Joint(1, 0, "torso", 3, 4)
                       .Joint(2, 1, "head", 5, -6)
                       .bytes,
                   "walk.anim");
  EXPECT_EQ(anim->name, "walk.anim");
  ASSERT_EQ(anim->framelist.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    const TFrame& frame = *anim->framelist[size_t(k)];
    EXPECT_EQ(frame.num, k);
    ASSERT_EQ(frame.joints.size(), 3u);
    for (size_t j = 0; j < 3; ++j) {
      EXPECT_EQ(frame.joints[j].frame, &frame);
      EXPECT_EQ(frame.joints[j].id, int32_t(j));
      // Gives -1, 0, 1. Joint 0 names parent 9, an id that no joint has, and so becomes a root.
      EXPECT_EQ(ParentIndex(frame, j), int(j) - 1) << "frame " << k << " joint " << j;
    }
  }
  EXPECT_NE(&anim->framelist[0]->joints[1], &anim->framelist[1]->joints[1]);
  const TJoint& head = anim->framelist[1]->joints[2];
  EXPECT_EQ(head.name, "head");
  EXPECT_EQ(head.x, 5.0f);
  EXPECT_EQ(head.y, -6.0f);
  EXPECT_EQ(anim->framelist[0]->joints[0].x, 0.5f);
  EXPECT_EQ(anim->framelist[0]->joints[0].y, 0.25f);
}

TEST_F(AnimFileTest, ParentRuleFollowsAWalkFromTheFrontOverEarlierJoints) {
  struct Case {
    const char* what;
    // A parent id is looked up among the joints before this one, and the first match wins. In {{5,
    // 1}, {5, 5}} joint 1 names id 5 and finds joint 0, although 5 is also its own id; in {{0, 1},
    // {1, 7}} joint 0 names an id that comes later and stays a root.
    std::vector<std::pair<uint16_t, uint16_t>> joints;  // id, parent id
    std::vector<int> parents;                           // expected parent index, -1 root
  } cases[] = {
      {"own id without an earlier joint is a root", {{5, 5}}, {-1}},
      {"own id with an earlier joint of that id", {{5, 1}, {5, 5}}, {-1, 0}},
      {"65535 is an id like any other", {{65535, 0}, {1, 65535}}, {-1, 0}},
      {"65535 without such a joint is a root", {{0, 1}, {1, 65535}}, {-1, -1}},
      {"a forward reference stays a root", {{0, 1}, {1, 7}}, {-1, -1}},
      {"the earliest of two joints with the id", {{4, 9}, {4, 9}, {8, 4}}, {-1, -1, 0}},
      {"ids in file order", {{0, 65535}, {1, 0}, {2, 1}, {3, 1}, {4, 9}}, {-1, 0, 1, 1, -1}},
      {"in order, then an id repeated", {{0, 0}, {1, 0}, {1, 0}, {2, 1}}, {-1, 0, 0, 1}},
      {"in order, then ids out of order",
       {{0, 0}, {1, 0}, {9, 1}, {3, 9}, {2, 3}, {5, 2}},
       {-1, 0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    TAnimBytes file;
    // The same joints are written for two frames, so a search that ran on into the other frame's
    // joints would show up as a wrong index.
    file.Header(2, uint16_t(c.joints.size()));
    for (int frame = 0; frame < 2; ++frame)
      for (auto [id, parent] : c.joints) file.Joint(id, parent, "p");
    auto anim = Load(file.bytes);
    for (const auto& frame : anim->framelist)
      for (size_t j = 0; j < c.parents.size(); ++j)
        EXPECT_EQ(ParentIndex(*frame, j), c.parents[j]) << c.what << ", joint " << j;
    // Every id and parent id is written back as read.
    EXPECT_EQ(EncodeAnim(*anim), file.bytes) << c.what;
  }
}

TEST_F(AnimFileTest, EdgeLayouts) {
  // With no frames there are no records to read, so the joint count of 7 asks for nothing and the
  // five header bytes are a complete file.
  auto empty = Load(TAnimBytes().Header(0, 7).bytes);
  EXPECT_TRUE(empty->framelist.empty());

  auto jointless = Load(TAnimBytes().Header(3, 0).bytes);
  ASSERT_EQ(jointless->framelist.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(jointless->framelist[size_t(k)]->num, k);
    EXPECT_TRUE(jointless->framelist[size_t(k)]->joints.empty());
  }

  // Names are plain bytes: the values 128 to 255 must come back unchanged, with no text decoding
  // on the way.
  std::string high;
  for (int b = 128; b < 256; ++b) high.push_back(char(b));
  auto named = Load(TAnimBytes().Header(1, 2).Joint(0, 0, high).Joint(1, 0, "").bytes);
  EXPECT_EQ(named->framelist[0]->joints[0].name, high);
  EXPECT_EQ(named->framelist[0]->joints[1].name, "");

  auto base = TAnimBytes().Header(1, 1, 0).Joint(3, 3, "arm", 1, 2).bytes;
  // The lead byte may hold another value, and bytes may follow the last record; neither changes
  // what is loaded.
  auto withLead = TAnimBytes().Header(1, 1, 0xAB).Joint(3, 3, "arm", 1, 2).bytes;
  auto withTail = base;
  withTail.insert(withTail.end(), {1, 2, 3, 4, 5});
  for (const auto& bytes : {withLead, withTail}) {
    auto anim = Load(bytes);
    const TJoint& joint = anim->framelist[0]->joints[0];
    EXPECT_EQ(joint.name, "arm");
    EXPECT_EQ(joint.id, 3);
    EXPECT_EQ(joint.x, 1.0f);
    EXPECT_EQ(joint.y, 2.0f);
  }
}

// The failure names the file on a second line, whichever check finds the end.
TEST_F(AnimFileTest, FileCutShortInsideAnyFieldFailsAsAStreamReadFailure) {
  auto whole = TAnimBytes().Header(1, 2).Joint(0, 0, "torso", 1, 2).Joint(1, 0, "head", 3, 4).bytes;
  // Shows that the full 46 bytes load (5 for the header, 21 and 20 for the joints), so the
  // failures below come from the cut alone.
  ASSERT_NO_THROW(Load(whole));
  // Tries the lengths 0 to 45, so the end falls at least once inside each field and on each border
  // between fields.
  for (size_t length = 0; length < whole.size(); ++length) {
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(length));
    try {
      Load(cut);
      ADD_FAILURE() << "length " << length << " loaded";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Error reading from stream\nanimations/a") << "length " << length;
    }
  }
}

TEST_F(AnimFileTest, HostileLengthsFailWithoutAllocating) {
  struct Case {
    const char* what;
    // The sizes announced here cannot be met by the bytes that follow: a length of -1, a name of
    // INT32_MAX bytes, and 65535 x 65535 = 4294836225 records after a bare header. They must end
    // in the same error as a file cut short.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"negative name length", TAnimBytes().Header(1, 1).U16(0).U16(0).I32(-1).F32(0).F32(0).bytes},
      {"name longer than the file", TAnimBytes().Header(1, 1).U16(0).U16(0).I32(INT32_MAX).bytes},
      {"header announcing 65535 x 65535 records", TAnimBytes().Header(65535, 65535).bytes},
  };
  for (const Case& c : cases) {
    try {
      Load(c.bytes);
      ADD_FAILURE() << c.what << " loaded";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Error reading from stream\nanimations/a") << c.what;
    }
  }
}

TEST_F(AnimFileTest, MissingFileOrFolderFailsWithTheNameNotThePath) {
  TWorkingDir cwd(dir.path);
  // A folder in the place of the file must give the same message as a missing file.
  dir.MakeDir("animations/folder");
  for (const char* name : {"nothere", "folder"}) {
    try {
      LoadAnim(name);
      ADD_FAILURE() << name;
    } catch (const EMessage& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("Could not find animation file '") + name + "'!");
    }
  }
}

TEST_F(AnimFileTest, EncodeRoundTripsThroughTheLoader) {
  auto original = Load(TAnimBytes()
                           .Header(2, 3)
                           .Joint(7, 7, "", 0.5f, 0.5f)
                           .Joint(65535, 7, "arm", 0.25f, 0.75f)
                           .Joint(2, 65535, "hand", 0.125f, 1)
                           .Joint(7, 1, "", 0, 0)
                           .Joint(65535, 7, "arm", 1, 1)
                           .Joint(2, 65535, "hand", -1, 3)
                           .bytes);
  // Saved under a second name, so the first file stays as it was written.
  auto again = Load(EncodeAnim(*original), "b");
  ASSERT_EQ(again->framelist.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    const TFrame& a = *original->framelist[k];
    const TFrame& b = *again->framelist[k];
    ASSERT_EQ(a.joints.size(), b.joints.size());
    for (size_t j = 0; j < a.joints.size(); ++j) {
      EXPECT_EQ(a.joints[j].id, b.joints[j].id);
      EXPECT_EQ(a.joints[j].name, b.joints[j].name);
      // Exact equality is right here, since the coordinates are stored as raw bits and are not
      // rounded.
      EXPECT_EQ(a.joints[j].x, b.joints[j].x);
      EXPECT_EQ(a.joints[j].y, b.joints[j].y);
      // The two animations have separate joint vectors, so their parent pointers differ; the
      // indexes are what can be compared.
      EXPECT_EQ(ParentIndex(a, j), ParentIndex(b, j));
    }
  }
}
