// How an export draws its frames: each pose at a whole zoom on an off-screen surface, reduced
// to the frame side, and a rows sheet's row of cells from them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/document.h"
#include "model/export_options.h"
#include "raster/draw.h"
#include "raster/image.h"
#include "render/sheet_layout.h"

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
