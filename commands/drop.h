// Files and folders dropped on the main window. Handlers change state, never draw.
#pragma once

#include <cstdint>
#include <string>

#include "commands/context.h"

#include <cstdint>
#include <string>

// A drop of count items; path is the dropped file or folder when it is one item on this
// computer, empty otherwise. Each kind goes through the command its menu or button runs:
//   NAME.character            asks first when unsaved (as the exit procedure asks), opens it
//   a folder with a setinfo   switches to that image set
//   any other file            adds it as an animation (a load failure shows its box)
// Anything else (several items, an address that is not a local file, a folder without a
// setinfo) shows why in the status bar and changes nothing.
void DropCommand(TContext& context, int32_t count, const std::string& path);
