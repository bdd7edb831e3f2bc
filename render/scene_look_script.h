// The script built into an exported scene's root: the look at run time.
#pragma once

#include <string>

// GDScript (tabs, as Godot's own scripts) with set_cell(part, cell) and set_tint(part, colour),
// each changing every sprite of the part, parts() listing the parts with sprites, and
// random_look(seed) following the look rules the root carries.
const std::string& SceneLookScript();
