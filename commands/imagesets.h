// Image-set switching. Handlers change state, never draw.
#pragma once

#include <string>

#include "commands/context.h"
#include "commands/set_part.h"

// ImageSetButton action: asks for a set folder and switches to it.
void ChangeImageSetCommand(TContext& context);
// Switches to the set in folder, named after its last component, with ChangeImageSet. A load
// failure is shown in a serious box and changes nothing. Returns whether it switched.
bool ChangeImageSetPath(TContext& context, const std::string& folder);
// Loads the set in folder (called name) and puts it in the document with a new look (every
// part at cell 0, untinted) once the whole set has loaded; the view shows its first part.
// Raises the loader's failure and changes nothing when it fails. A switch is one undo step.
void ChangeImageSet(TEditor& editor, const std::string& folder, const std::string& name);
// Loads the set in folder again after its files changed, keeping each part's cell and tint
// where the part is still there and the cell still in its strip (other parts start at cell 0,
// untinted), and the part shown where the set still has it. Raises the loader's failure and
// changes nothing when it fails. One undo step.
void ReloadImageSet(TEditor& editor, const std::string& folder, const std::string& name);
