// File > Export Options...: the options every export from the window uses.
#pragma once

#include "commands/context.h"

// Shows the export options dialog with the document's options; OK stores the choices as one
// undo step (the options are saved with the character). Cancel changes nothing.
void ExportOptionsCommand(TContext& context);
