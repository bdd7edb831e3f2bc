// The large export whose peak memory the harness measures in a child process, and the packed
// layout's saving.
#pragma once

#include <cstdint>

// Raw RGBA bytes of the sheet that RunLargeExport writes (64 animations x 256 frames at
// a set size of 255).
int64_t LargeExportSheetBytes();
// Exports that sheet to a scratch folder; run in a child process so that its peak memory
// is its own.
void RunLargeExport();

// The packed sample sheet's area (the five sample animations at a frame size of 64) against
// the rows sheet's with the same options.
double PackedAreaRatio();
