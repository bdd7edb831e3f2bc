// Export command: asks for a PNG file name and exports every animation of AnimList.
#pragma once

#include "render/export_options.h"

// The options every export from the window uses: the defaults until something changes them.
// Lives on the GUI thread; read by ExportCommand.
extern TExportOptions ExportOptions;

// Asks for the PNG's path and writes the sheet and its atlas there with ExportOptions.
void ExportCommand();
