// Rows of RGBA pixels kept as runs, so that pictures of flat colours and clear space (trimmed
// frames waiting to be packed) take a fraction of their size while they wait. Each row is
// coded on its own, so rows are read back one at a time, in order. A row costs at most one
// byte per 128 pixels more than its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Appends the runs of row (width pixels, RGBA) to runs.
void AppendRowRuns(std::vector<uint8_t>& runs, const uint8_t* row, int32_t width);

// Reads the row of width pixels that starts at runs[offset] into row (width x 4 bytes) and
// answers where the next row starts. The row must have been appended with the same width.
size_t ReadRowRuns(const std::vector<uint8_t>& runs, size_t offset, uint8_t* row, int32_t width);
