// What an export refuses or warns about: what it may make in memory, packed frames that cannot
// be made or do not fit, and sheets too large for many GPUs.
#pragma once

#include <cstdint>
#include <string>

#include "errors/errors.h"
#include "model/document.h"

// Limits of what an export makes in memory, the same as the image decoders' own: the
// off-screen surface of one cell, and the band of one row of cells.
constexpr int32_t kMaxCellSide = 16384;                // pixels
constexpr int64_t kMaxBandBytes = int64_t(256) << 20;  // bytes of RGBA
// An animated preview holds at most its animation's frames (a GIF what it shows of them, until
// its palettes are chosen; a WebP none).
constexpr int64_t kMaxPreviewBytes = int64_t(256) << 20;  // bytes of RGBA, one animation

// The warning a sheet of width x height pixels deserves, or "" when GPUs load it: "Warning: the
// sheet is W × H pixels; many GPUs load at most 8192 (phones 4096). The packed layout or one
// sheet per animation makes it smaller."
std::string SheetSizeWarning(int64_t width, int64_t height);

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
