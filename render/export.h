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
#include <string>
#include <vector>

#include "model/document.h"
// The pieces an export is made of, which the callers of WriteSheet use too.
#include "render/export_files.h"
#include "render/export_frames.h"
#include "render/export_limits.h"
#include "render/sheet_layout.h"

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

enum class TExportOutcome { Written, Cancelled };

struct TExportResult {
  TExportOutcome outcome = TExportOutcome::Cancelled;
  std::vector<TWrittenSheet> sheets;  // in row order; empty when cancelled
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
