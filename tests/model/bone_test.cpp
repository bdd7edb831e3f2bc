// The bone's two forms, the drawn one (TBone, at a zoom) and the line (TBoneLine, in cell
// units), describe one bone: same length, same direction, same place along it.
#include <cmath>
#include <numbers>

#include "gtest/gtest.h"
#include "model/bone.h"
#include "model/records.h"

TEST(BoneTest, TheDrawnBoneAndTheLineAgreeInEveryDirection) {
  const struct {
    float x, y;      // the joint; the parent is at (0.5, 0.5)
    double degrees;  // the line's heading
  } cases[] = {{0.5f, 0.75f, 90},
               {0.75f, 0.5f, 0},
               {0.5f, 0.25f, -90},
               {0.25f, 0.5f, 180},
               {0.75f, 0.75f, 45}};
  for (const auto& c : cases) {
    TJoint parent, joint;
    parent.x = parent.y = 0.5f;
    joint.x = c.x, joint.y = c.y;
    joint.parent = &parent;
    const TBoneLine line = BoneLineOf(joint);
    const TBone drawn = BoneOf(joint, 32, 3);
    EXPECT_NEAR(line.heading * 180 / std::numbers::pi, c.degrees, 1e-9) << c.x << ", " << c.y;
    EXPECT_NEAR(drawn.Rotation(), c.degrees, 1e-4) << c.x << ", " << c.y;
    EXPECT_NEAR(line.length * 32 * 3, drawn.length, 1e-4);
    EXPECT_DOUBLE_EQ(line.startX * 32 * 3, drawn.startX);
    // Its end is the joint; across is a quarter turn towards y.
    EXPECT_NEAR(line.X(line.length), c.x, 1e-7);
    EXPECT_NEAR(line.Y(line.length), c.y, 1e-7);
    EXPECT_NEAR(line.Along(c.x, c.y), line.length, 1e-7);
    EXPECT_NEAR(line.Across(line.X(0, 0.1), line.Y(0, 0.1)), 0.1, 1e-12);
  }
  TJoint root;
  root.x = 0.3f;
  const TBoneLine none = BoneLineOf(root);
  EXPECT_EQ(none.length, 0);
  EXPECT_EQ(none.dirX, 0);
  EXPECT_EQ(none.heading, 0);
  EXPECT_FLOAT_EQ(float(none.X(5)), 0.3f);
}
