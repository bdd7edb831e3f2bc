// Where the cells of a rows sheet lie: one row per animation in list order, one cell per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/records.h"

// With padding P and cells of C pixels, the cell of frame k in row i has its top-left pixel
// at (P + k(C + P), P + i(C + P)); the sheet is P + F(C + P) by P + N(C + P) pixels.
struct TSheetLayout {
  int32_t cell = 0;     // pixels on a side: the frame side (the set's cell size x zoom, or the
                        // frame size)
  int32_t padding = 0;  // pixels, transparent, around and between cells
  int32_t columns = 0;  // the most frames of any animation on the sheet
  int32_t rows = 0;     // one per animation
  int64_t CellLeft(int64_t k) const { return padding + k * (int64_t(cell) + padding); }
  int64_t Width() const { return CellLeft(columns); }
  int64_t Height() const { return CellLeft(rows); }
  // Memory for one row of cells, which is what the export holds at a time.
  int64_t BandBytes() const { return Width() * cell * 4; }
};

TSheetLayout LayOutSheet(const std::vector<std::shared_ptr<TAnim>>& anims, int32_t cell,
                         int32_t padding);
