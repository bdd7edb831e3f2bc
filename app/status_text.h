// The status bar's look text: what the character looks like right now, read from the
// editor, e.g. "head: cell 2 of 4  |  tint 255, 90, 90  |  run: frame 3 of 10  |
// zoom 2x" (with a multiplication sign). Cells and frames count from 1, as "of" reads.
#pragma once

#include <string>

struct TEditor;

// The text for the current state, in UTF-8. Without a picked part the
// part and tint fields are left out; without an animation, its field. In Edit Pose with a
// selected joint, a field in place of the part and tint (after the animation's) names the
// joint with its bone's angle (degrees, 0 pointing right, clockwise) and length (cell units),
// e.g. "joint head: angle -90.0°, length 0.250", or a root with its place: "joint hip (root):
// 0.500, 0.750".
std::string LookStatusText(const TEditor& editor);
// Puts LookStatusText into the main window's status bar (after every handled event).
void ShowLookStatus(const TEditor& editor);
