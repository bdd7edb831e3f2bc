// Each row is a series of chunks, each a control byte c then pixels: c below 128 is followed by
// c + 1 pixels as they are, c of 128 and above by one pixel standing for c - 126 equal ones.
#include "raster/pixel_runs.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int32_t kMostLiterals = 128;  // pixels after one control byte
constexpr int32_t kLongestRun = 129;    // pixels one repeated pixel stands for

bool Same(const uint8_t* row, int32_t a, int32_t b) {
  return std::memcmp(row + size_t(a) * 4, row + size_t(b) * 4, 4) == 0;
}
}  // namespace

void AppendRowRuns(std::vector<uint8_t>& runs, const uint8_t* row, int32_t width) {
  int32_t x = 0;
  while (x < width) {
    int32_t run = 1;
    while (x + run < width && run < kLongestRun && Same(row, x, x + run)) ++run;
    if (run >= 2) {
      runs.push_back(uint8_t(run + 126));
      runs.insert(runs.end(), row + size_t(x) * 4, row + size_t(x) * 4 + 4);
      x += run;
      continue;
    }
    // Pixels as they are, up to where two equal ones begin a run.
    int32_t count = 1;
    while (x + count < width && count < kMostLiterals &&
           !(x + count + 1 < width && Same(row, x + count, x + count + 1)))
      ++count;
    runs.push_back(uint8_t(count - 1));
    runs.insert(runs.end(), row + size_t(x) * 4, row + size_t(x + count) * 4);
    x += count;
  }
}

size_t ReadRowRuns(const std::vector<uint8_t>& runs, size_t offset, uint8_t* row, int32_t width) {
  int32_t x = 0;
  while (x < width) {
    const int32_t control = runs.at(offset++);
    if (control < 128) {
      const int32_t count = std::min(control + 1, width - x);
      std::memcpy(row + size_t(x) * 4, &runs.at(offset), size_t(count) * 4);
      offset += size_t(count) * 4;
      x += count;
      continue;
    }
    const int32_t count = std::min(control - 126, width - x);
    const uint8_t* pixel = &runs.at(offset);
    for (int32_t i = 0; i < count; ++i) std::memcpy(row + size_t(x + i) * 4, pixel, 4);
    offset += 4;
    x += count;
  }
  return offset;
}
