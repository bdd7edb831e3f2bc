// Rows kept as runs come back exactly, one after another, and never grow by more than a byte
// per 128 pixels.
#include "raster/pixel_runs.h"

#include <string>

#include "gtest/gtest.h"

namespace {
// A row of width pixels where pixel x is pixelAt(x), as RGBA.
template <typename F>
std::vector<uint8_t> Row(int32_t width, F pixelAt) {
  std::vector<uint8_t> row(size_t(width) * 4);
  for (int32_t x = 0; x < width; ++x)
    for (int c = 0; c < 4; ++c)
      row[size_t(x) * 4 + size_t(c)] = uint8_t(pixelAt(x) >> (24 - 8 * c));
  return row;
}
}  // namespace

TEST(PixelRuns, RowsComeBackExactlyInOrder) {
  const auto distinct = [](int32_t x) { return uint32_t(x) * 2654435761u; };
  const std::vector<std::vector<uint8_t>> rows = {
      Row(1, distinct),
      Row(2, [](int32_t) { return 0x11223344u; }),
      Row(300, [](int32_t) { return 0u; }),  // runs longer than one chunk holds
      Row(300, distinct),                    // more pixels as they are than one holds
      Row(300, [](int32_t x) { return x / 3 % 2 ? 0xFF0000FFu : 0u; }),
      Row(7, [](int32_t x) { return x == 5 ? 1u : 0u; }),  // a lone pixel before the last
      Row(4, [](int32_t x) { return x < 3 ? 9u : 8u; }),
  };
  std::vector<uint8_t> runs;
  for (const auto& row : rows) {
    const size_t before = runs.size();
    AppendRowRuns(runs, row.data(), int32_t(row.size() / 4));
    const size_t pixels = row.size() / 4;
    EXPECT_LE(runs.size() - before, row.size() + (pixels + 127) / 128) << pixels;
  }
  size_t offset = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    std::vector<uint8_t> back(rows[i].size(), 0xAB);
    offset = ReadRowRuns(runs, offset, back.data(), int32_t(back.size() / 4));
    EXPECT_EQ(back, rows[i]) << "row " << i;
  }
  EXPECT_EQ(offset, runs.size());
}
