// Sprite-sheet export: every animation of a document, posed with its look, as one PNG (or one
// per animation) with a JSON atlas beside each. One row per animation in list order, one cell
// of the set's cell size x zoom pixels on a side per frame.
//
// The steps: collect the animations, plan the files and lay out each sheet, refuse what
// cannot be made within memory, render one row of cells at a time on an off-screen surface
// of one cell, stream each row to the PNG encoder, write the atlas, and move every file into
// place together. Memory holds one row of cells however many rows a sheet has.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/export_options.h"

// Limits of what an export makes in memory, the same as the image decoders' own: the
// off-screen surface of one cell, and the band of one row of cells.
constexpr int32_t kMaxCellSide = 16384;                // pixels
constexpr int64_t kMaxBandBytes = int64_t(256) << 20;  // bytes of RGBA

// With padding P and cells of C pixels, the cell of frame k in row i has its top-left pixel
// at (P + k(C + P), P + i(C + P)); the sheet is P + F(C + P) by P + N(C + P) pixels.
struct TSheetLayout {
  int32_t cell = 0;     // pixels on a side: the set's cell size x zoom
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

// Draws every frame of anim in doc's look on the drawing target, which must be a surface of
// layout.cell x layout.cell pixels, each over options' background with the origin at the
// surface's corner, and copies them into band: layout.Width() x layout.cell RGBA pixels.
// Padding columns and the columns past the last frame are transparent. onCell is called after
// each cell and may answer false to stop.
bool RenderSheetRow(const TDocument& doc, const std::shared_ptr<TAnim>& anim,
                    const TSheetLayout& layout, const TExportOptions& options,
                    std::vector<uint8_t>& band, const std::function<bool()>& onCell);

// One sheet written: its PNG and its atlas (empty when options.atlas is off).
struct TWrittenSheet {
  std::string png;
  std::string atlas;
  TSheetLayout layout;
};

enum class TExportOutcome { Written, Cancelled };

struct TExportResult {
  TExportOutcome outcome = TExportOutcome::Cancelled;
  std::vector<TWrittenSheet> sheets;  // in row order; empty when cancelled
};

// The atlas beside a PNG: path without a final ".png" (any case), then ".json".
std::string AtlasPathFor(const std::string& png);

// Writes the sheet(s) of doc's animations for path, posed in its look at its zoom, made with
// its export options. One sheet: the PNG at path exactly. Split: path without ".png", "-", the
// animation's name and ".png" per animation with frames. Every file goes to a temporary file
// in its folder and all are moved into place together once complete. progress(done, total)
// is called per cell and answers false to cancel. Changes nothing but the files and the
// drawing layer (whose target it leaves at none). Raises EMessage with the user's text when
// there is nothing to export, a sheet would not fit in memory, or a file cannot be written;
// no file is then left behind and existing files are unchanged.
TExportResult WriteSheet(const TDocument& doc, const std::string& path,
                         const std::function<bool(int64_t done, int64_t total)>& progress);
