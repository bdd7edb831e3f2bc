// The rows layout described as a sheet: what the atlas and the engine files are written from.
#include "gtest/gtest.h"
#include "render/atlas.h"

TEST(RowsSheetInfo, PutsFrameKOfRowIInItsCellUntrimmed) {
  const TSheetLayout layout{32, 2, 5, 3};
  const TSheetInfo info =
      RowsSheetInfo(layout, {{"walk", 3}, {"still", 0}, {"run", 5}}, "s.png", 80);
  EXPECT_EQ(info.image, "s.png");
  // Cells advance by 34, the frame's 32 plus a gap of 2, after one leading gap: 172 by 104 pixels
  // in all.
  EXPECT_EQ(info.width, 2 + 5 * 34);
  EXPECT_EQ(info.height, 2 + 3 * 34);
  EXPECT_EQ(info.frameSide, 32);
  EXPECT_EQ(info.frameMs, 80);
  ASSERT_EQ(info.animations.size(), 3u);
  EXPECT_EQ(info.animations[0].frames.size(), 3u);
  EXPECT_TRUE(info.animations[1].frames.empty());
  EXPECT_EQ(info.animations[1].name, "still");
  ASSERT_EQ(info.animations[2].frames.size(), 5u);
  // The empty "still" keeps its row, so "run" stays in row 2 and its fifth frame starts at (138,
  // 70).
  EXPECT_EQ(info.animations[2].frames[4],
            (TSheetFrame{{2 + 4 * 34, 2 + 2 * 34, 32, 32}, 0, 0, false}));
  EXPECT_EQ(info.animations[0].frames[1], (TSheetFrame{{2 + 34, 2, 32, 32}, 0, 0, false}));
}
