// Sprite-sheet export: every animation of a document, posed with its look, as one PNG (or one
// per animation) with a JSON atlas beside each. The rows layout has one row per animation in
// list order and one cell per frame; the packed layout stores every frame trimmed, identical
// frames once, in the smallest sheet within a max size. Every frame is the set's cell size x
// zoom pixels on a side, or the export options' frame size.
//
// The steps (render/export_plan.h): collect the animations, plan the files and lay out each
// sheet, refuse what cannot be made within memory, draw every frame on an off-screen surface
// and reduce it to the frame size, stream each row of cells to the PNG encoder (rows) or
// collect the trimmed frames and pack them (packed), write the files beside, and move every
// file into place together. A rows sheet holds one row of cells in memory at a time; a packed
// sheet holds its distinct trimmed frames as runs of equal pixels (at most kMaxSheetSide
// squared pixels) and is written a row at a time from them. A preview takes each frame as it
// is drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "errors/errors.h"
#include "model/document.h"
#include "model/export_options.h"
#include "raster/draw.h"
#include "raster/image.h"

// Limits of what an export makes in memory, the same as the image decoders' own: the
// off-screen surface of one cell, and the band of one row of cells.
constexpr int32_t kMaxCellSide = 16384;                // pixels
constexpr int64_t kMaxBandBytes = int64_t(256) << 20;  // bytes of RGBA
// An animated preview holds at most its animation's frames (a GIF what it shows of them, until
// its palettes are chosen; a WebP none).
constexpr int64_t kMaxPreviewBytes = int64_t(256) << 20;  // bytes of RGBA, one animation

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

// How every frame of an export is drawn: at a whole zoom on a square surface, then reduced by
// area averaging to the frame side when that is smaller.
struct TFrameDrawing {
  int32_t zoom = 1;   // the zoom the pose is drawn at, at least 1
  int32_t drawn = 0;  // pixels: the drawing surface's side, the set's cell size x zoom
  int32_t side = 0;   // pixels: the exported frame's side, at most drawn
};

// For doc's set and options: without a frame size (0), doc's zoom (clamped to 1..255) and
// frames of the set's cell size x zoom; with a frame size N, the smallest whole zoom whose
// cell is at least N pixels, reduced to N (when N is a whole multiple of the set's cell size,
// that zoom exactly, with no reduction). The set's cell size must be at least 1.
TFrameDrawing FrameDrawingFor(const TDocument& doc);

// Draws frame in doc's look on surface, which must be drawing.drawn pixels on a side, over options'
// background with the origin at the surface's corner, and answers it reduced to drawing.side pixels
// on a side (ReduceByArea).
TRgbaImage RenderFrame(TSurface& surface, const TDocument& doc, const TFrame* frame,
                       const TFrameDrawing& drawing, const TExportOptions& options);

// Draws every frame of anim with RenderFrame on surface and copies them into band: layout.Width() x
// layout.cell RGBA pixels, where layout.cell is drawing.side. Padding columns and the columns
// past the last frame are transparent. onCell is called after each cell and may answer false
// to stop.
bool RenderSheetRow(TSurface& surface, const TDocument& doc, const std::shared_ptr<TAnim>& anim,
                    const TFrameDrawing& drawing, const TSheetLayout& layout,
                    const TExportOptions& options, std::vector<uint8_t>& band,
                    const std::function<bool()>& onCell);

// One animated preview written.
struct TWrittenPreview {
  std::string path;    // NAME-ANIMATION.gif or .webp
  int32_t frames = 0;  // of the frame side on a side each
};

// One sheet written: its PNG and the files beside it.
struct TWrittenSheet {
  std::string png;
  std::string atlas;                      // empty when options.atlas is off
  std::string godot;                      // NAME.tres; empty when options.godot is off
  std::vector<TWrittenPreview> previews;  // of the sheet's animations with frames, in order
  int32_t width = 0;                      // pixels: the whole sheet
  int32_t height = 0;                     // pixels
  int32_t animations = 0;                 // on this sheet (only those with frames)
  int32_t frameSide = 0;                  // pixels: every frame's side
};

// The warning a sheet of width x height pixels deserves, or "" when GPUs load it: "Warning: the
// sheet is W × H pixels; many GPUs load at most 8192 (phones 4096). The packed layout or one
// sheet per animation makes it smaller."
std::string SheetSizeWarning(int64_t width, int64_t height);

enum class TExportOutcome { Written, Cancelled };

struct TExportResult {
  TExportOutcome outcome = TExportOutcome::Cancelled;
  std::vector<TWrittenSheet> sheets;  // in row order; empty when cancelled
};

// Every file an export of anims to path with options writes (see WriteSheet): sheets, atlases,
// Godot resources and previews, in the order written.
std::vector<std::string> ExportFilePaths(const std::vector<std::shared_ptr<TAnim>>& anims,
                                         const std::string& path, const TExportOptions& options);

// The atlas beside a PNG: path without a final ".png" (any case), then ".json".
std::string AtlasPathFor(const std::string& png);

// Raises EMessage when doc's packed sheets could not hold even one frame: a frame side outside
// kMinFrameSide..kMaxFrameSide, the message saying what would help. Nothing for the rows
// layout. A max size below the frame is no refusal here: what counts is whether the trimmed
// frames fit, which the export says with EFramesDoNotFit. charmaker-export treats these as
// wrong arguments.
void CheckPackedFrame(const TDocument& doc);

// Packed frames that do not fit the max size: "The frames [of 'NAME'] do not fit one sheet of
// M x M pixels. A smaller frame size[, one sheet per animation][ or a larger max size] would
// help." (the animation named under split; the helps that could help).
struct EFramesDoNotFit : EMessage {
  using EMessage::EMessage;
};

// Writes the sheet(s) of doc's animations for path, posed in its look at its zoom (or frame
// size), laid out and made with its export options. One sheet: the PNG at path exactly. Split:
// path without ".png", "-", the animation's name and ".png" per animation with frames. Beside
// each PNG its atlas (.json) and Godot resource (.tres) as the options ask; and with previews,
// path without ".png", "-", the animation's name and ".gif" or ".webp" per animation with
// frames (names as split gives them), every frame at the frame side lasting the frame
// duration, looping. Every file goes to a temporary file in its folder and all are moved into
// place together once complete. progress(done, total) is called per frame and answers false to
// cancel. Changes nothing but the files: it draws on a surface of its own, so exports may run on
// several threads at once.
// Raises EMessage with the user's text when an option is out of range, there is nothing to export,
// a sheet or an animation's preview would not fit in memory, packed frames do not fit the max size,
// or a file cannot be written; no file is then left behind and existing files are unchanged.
TExportResult WriteSheet(const TDocument& doc, const std::string& path,
                         const std::function<bool(int64_t done, int64_t total)>& progress);
