// Contact sheets: looks side by side, ten to a row, each the first frame of the first animation
// on the export's background, with the export's padding around and between them.
#include "render/contact_sheet.h"

#include "tests/render/export_fixture.h"
#include "tests/support/message.h"

using namespace export_fixture;

namespace {
struct ContactSheetTest : ExportTest {};

float Row1(int) {
  return 1.0f / 8;  // rows 3 and 4 of a 32-pixel cell
}
float Row6(int) {
  return 6.0f / 8;
}
}  // namespace

TEST_F(ContactSheetTest, LooksLieTenToARowInTheirOwnTintsOnTheBackground) {
  AddToList(BarAnim("first", 2, 0, 1, Row1));
  AddToList(BarAnim("second", 1, 0, 1, Row6));  // not drawn: only the first animation is
  Doc.options.padding = 1;
  std::vector<TLook> looks;
  for (int k = 0; k < 12; ++k) looks.push_back({{"bar", {0, uint8_t(10 * (k + 1)), 255, 255}}});
  const std::string path = dir.path + "/crowd.png";
  WriteContactSheet(Doc, looks, path);
  const TRgbaImage sheet = ReadPng(path);
  ASSERT_EQ(sheet.width, 1 + 10 * 33);
  ASSERT_EQ(sheet.height, 1 + 2 * 33);
  for (int k = 0; k < 12; ++k) {
    const int left = 1 + (k % 10) * 33, top = 1 + (k / 10) * 33;
    SCOPED_TRACE(k);
    const uint8_t tinted[4] = {uint8_t(10 * (k + 1)), 0, 0, 255};
    EXPECT_PIXEL(sheet, left + 16, top + 3, tinted);
    EXPECT_PIXEL(sheet, left + 16, top + 4, tinted);
    EXPECT_PIXEL(sheet, left + 16, top + 24, kMagenta);  // no bar of the second animation
    EXPECT_PIXEL(sheet, left, top, kMagenta);
    EXPECT_PIXEL(sheet, left - 1, top - 1, kClear);  // the padding
  }
  EXPECT_PIXEL(sheet, 1 + 2 * 33 + 5, 1 + 33 + 5, kClear);  // after the last look
  EXPECT_PIXEL(sheet, sheet.width - 1, sheet.height - 1, kClear);
  EXPECT_EQ(ContactLayout(3, 32, 0).Width(), 96);  // fewer looks than a row: one short row
  EXPECT_EQ(ContactLayout(3, 32, 0).Height(), 32);
}

TEST_F(ContactSheetTest, TheFrameSizeAndATransparentBackgroundAreTheExports) {
  AddToList(BarAnim("first", 1, 0, 1, Row1));
  Doc.options.frameSize = 16;  // half the set's cell: every pair of rows averages into one
  Doc.options.background = TBackground::Transparent;
  const std::string path = dir.path + "/crowd.png";
  WriteContactSheet(Doc, {Doc.look, Doc.look}, path);
  const TRgbaImage sheet = ReadPng(path);
  ASSERT_EQ(sheet.width, 32);
  ASSERT_EQ(sheet.height, 16);
  for (int left : {0, 16}) {
    EXPECT_PIXEL(sheet, left + 8, 10, kClear);
    EXPECT_EQ(Pixel(sheet, left + 8, 1)[0], 255);  // rows 3 and 4 land in rows 1 and 2
    EXPECT_GT(Pixel(sheet, left + 8, 1)[3], 0);
  }
  EXPECT_EQ(MessageOf([&] { WriteContactSheet(Doc, {}, path); }),
            "Could not write contact sheet '" + path + "': there are no looks");
}
