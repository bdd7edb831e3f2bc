// The packed sheet layout: every frame trimmed to the part that differs from the background
// (the export passes fully clear pixels as the background, so only those are trimmed),
// identical frames stored once, and all of them packed into the smallest sheet within a max
// size. Frames are collected one at a time as they are rendered, so memory holds the trimmed
// frames, as runs of equal pixels (raster/pixel_runs.h), and never all full frames; the store
// refuses as soon as they could not fit one sheet.
//
// A frame that is all background is stored as its top-left pixel, a 1 x 1 rectangle at (0, 0):
// every engine loads a frame of one pixel, while some refuse one of no pixels.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/export_options.h"
#include "raster/image.h"
#include "render/sheet_info.h"

// The frame and sheet limits (kMinFrameSide, kMaxSheetSide, ...) are the export options' own.

// The pixel every cell is cleared to before drawing: R, G, B, A.
std::array<uint8_t, 4> BackgroundPixel(const TExportOptions& options);

// One distinct frame, trimmed.
struct TTrimmedFrame {
  int32_t width = 0;          // pixels kept, at least 1
  int32_t height = 0;         // pixels, at least 1
  std::vector<uint8_t> runs;  // the pixels kept, a row at a time (AppendRowRuns)
  int32_t left = 0;           // pixels: where the kept pixels' top-left one lies in the full frame
  int32_t top = 0;            // pixels
  uint64_t hash = 0;          // of left, top, size and runs: finds identical frames quickly
};

struct TStoredFrame {
  int32_t animation = 0;  // index into PackFrames' names
  int32_t trimmed = 0;    // index into TFrameStore::trimmed; identical frames share one
};

// The frames collected so far, with the limits they are collected under. Make it with
// NewFrameStore.
struct TFrameStore {
  int32_t frameSide = 0;                   // pixels: every full frame is frameSide x frameSide
  int32_t padding = 0;                     // pixels: around and between frames in the sheet
  int32_t maxSize = kDefaultMaxSheetSide;  // pixels: the sheet's largest width and height
  std::vector<TTrimmedFrame> trimmed;      // distinct frames, in the order first added
  std::vector<TStoredFrame> frames;        // every frame added, in the order added
  int64_t paddedArea = 0;  // pixels: sum over trimmed of (w + padding) x (h + padding)
  std::unordered_multimap<uint64_t, int32_t> byHash;  // TTrimmedFrame::hash -> its index
};

// An empty store, once the limits are known to be usable; call it before rendering anything.
// Raises EMessage when frameSide is not kMinFrameSide..kMaxFrameSide, padding not
// 0..kMaxPadding or maxSize not 1..kMaxSheetSide, each naming the range, and the text of
// PackFrames when not even a one-pixel frame fits within maxSize and its padding.
TFrameStore NewFrameStore(int32_t frameSide, int32_t padding, int32_t maxSize);

// Adds frame (frameSide x frameSide, drawn over background) to the given animation (an index
// into PackFrames' names, at least 0), trimmed to the smallest rectangle holding every pixel
// whose bytes differ from background; a frame whose trimmed pixels, offset and size equal a
// stored one's shares it. Raises EMessage with PackFrames' text when the trimmed frame with
// its padding is wider or taller than maxSize, or when the distinct frames with their padding
// cover more area than the sheet could hold; the store keeps what it held before. Raises
// std::invalid_argument when frame is not frameSide x frameSide or animation is negative.
void AddFrame(TFrameStore& store, int32_t animation, const TRgbaImage& frame,
              const std::array<uint8_t, 4>& background);

// A packed sheet: what the files beside it say, and its pixels.
struct TPackedSheet {
  TSheetInfo info;    // image left empty for the caller; frames trimmed when smaller than whole
  TRgbaImage pixels;  // info.width x info.height, transparent where no frame lies
};

// Where a packed sheet's frames lie, before any pixel is copied.
struct TPackedPlan {
  TSheetInfo info;                // as TPackedSheet's
  std::vector<TSheetRect> rects;  // one per distinct frame of the store, in its order
};

// PackFrames without the pixels, with its refusals.
TPackedPlan PlanPackedSheet(const TFrameStore& store, const std::vector<std::string>& names,
                            int32_t frameMs);

// Calls onRow with each row of the sheet plan lays out, top to bottom (info.width x 4 bytes,
// valid during the call), so that the sheet is never whole in memory.
void ForEachPackedRow(const TFrameStore& store, const TPackedPlan& plan,
                      const std::function<void(const uint8_t* row)>& onRow);

// Lays out the store's distinct frames in the smallest sheet found within maxSize (least area,
// then least height) with padding around and between them, and copies them in. names are the
// animations' names in order (made distinct with DistinctNames); an animation without frames
// keeps its name and no frames. frameMs is the duration every frame states. Raises EMessage
// "Nothing to export: no animation in the list has a frame." for an empty store, and
// "The frames do not fit one sheet of M x M pixels. A smaller frame size, one sheet per
// animation or a larger max size would help." when they do not fit; std::invalid_argument when
// a frame's animation has no name.
TPackedSheet PackFrames(const TFrameStore& store, const std::vector<std::string>& names,
                        int32_t frameMs);
