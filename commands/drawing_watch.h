// Following the drawing the current image set was made from: the window watches it and
// updates the set whenever it is saved again, and opens it in the desktop's paint program.
#pragma once

#include <string>

#include "commands/context.h"

// The drawing the window should watch now: the current set's drawing while Image Set > Update
// When the Drawing Changes is on, else "". Quiet: a set without a readable source gives "".
std::string DrawingToWatch(const TContext& context);
// The watched drawing at path was saved again: imports it into the current set as F5 does
// (one undo step). Success shows only in the status bar ("Updated knight from knight.ora: 8
// parts"); a box comes when the import left out something the last one did not, or failed
// (then the set stays as it was, and the next save tries again). An event for a drawing that
// is no longer the current set's does nothing.
void DrawingSavedCommand(TContext& context, const std::string& path);
// Image Set > Update When the Drawing Changes: turns the watch off and on again.
void ToggleDrawingWatchCommand(TContext& context);
// Image Set > Edit Drawing: opens the current set's drawing in the program the desktop opens
// .ora files with, and says so when there is none.
void EditDrawingCommand(const TContext& context);
