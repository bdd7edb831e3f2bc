// File > Export Options...: the options every export from the window uses.
#pragma once

// Shows the export options dialog with ExportOptions; OK stores the choices, and a change
// marks the character unsaved (the options are saved with it). Cancel changes nothing.
void ExportOptionsCommand();
