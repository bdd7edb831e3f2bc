// Undo and redo of look edits: cell and tint changes, random and reset looks, image-set
// switches and opening a character. Playback, frame steps, zoom and the animation list are
// not part of the history. Plain snapshots, bounded, on the GUI thread only.
#pragma once

#include <string>

// Edit > Undo / Edit > Redo. Each does nothing when there is nothing to undo or redo.
void UndoCommand();
void RedoCommand();
// The menu texts: "Undo Cell of head", "Redo Tint of torso", ...; "Undo" / "Redo" alone when
// there is nothing to undo or redo.
std::string UndoText();
std::string RedoText();
bool CanUndo();
bool CanRedo();
// Empties the history (a new program state: start-up, tests).
void ClearHistory();
