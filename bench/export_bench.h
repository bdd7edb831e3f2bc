// The large export whose peak memory the harness measures in a child process.
#pragma once

#include <cstdint>

// Raw RGBA bytes of the sheet that RunLargeExport writes (64 animations x 256 frames at
// a set size of 255).
int64_t LargeExportSheetBytes();
// Exports that sheet to a scratch folder; run in a child process so that its peak memory
// is its own.
void RunLargeExport();
