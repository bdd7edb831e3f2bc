// Export command: asks for a PNG file name and exports every animation of AnimList.
#pragma once

#include "model/state.h"  // ExportOptions

// Asks for the PNG's path and writes the sheet and its atlas there with ExportOptions.
void ExportCommand();
