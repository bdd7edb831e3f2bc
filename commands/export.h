// Export command: asks for a PNG file name and exports every animation of AnimList.
#pragma once

void ExportCommand();
