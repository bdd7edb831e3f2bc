// The window's export: asks for a PNG file name and exports every animation of the document.
#pragma once

#include <string>

// Asks for the PNG's path and exports there with ExportSheet.
void ExportCommand();

// WriteSheet of Doc under the progress box, then the notification "Export successful."
// naming the files written; a failure is shown as a serious notification instead. An
// Untitled character that was exported counts as saved (no file keeps its look but the
// sheet); one with a file stays modified until the file is saved. An empty path does nothing.
void ExportSheet(const std::string& path);
