// Peak memory of a packed export with animated previews at a large frame size, against the
// largest buffer its own limits allow it: an animation's preview frames (at most 256 MiB) or
// the packed sheet (at most 8192 squared), whichever is larger. Each export runs in a child
// process so that its peak is its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The argument that makes the harness a child running one such export, and the preview kinds
// it takes after it ("gif" or "webp").
constexpr const char* kPreviewExportFlag = "--preview-export-child";

// The export itself, in the child: the sample 'run' (10 frames) packed within 8192 pixels at a
// frame size of 2590, which keeps its frames just within the previews' 256 MiB, with previews
// of kind. Answers false for an unknown kind.
bool RunPreviewExport(const std::string& kind);

// The larger of that export's preview frames and its packed sheet, in RGBA bytes.
int64_t PreviewExportLargestBytes();

// Peak resident bytes of a child self (this harness) running the export of kind.
std::optional<double> PreviewExportPeakBytes(const char* self, const char* kind);
