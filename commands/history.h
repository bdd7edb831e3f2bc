// Undo and redo over the whole document: every change a character file keeps (cells, tints,
// looks, the image set, the animation list, the export options) is one step, made through
// Apply. Opening or starting a character begins a fresh history. The zoom and the file's
// path are not part of it, nor is anything of the view (playback, the part shown). Plain
// snapshots of the document, bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "commands/editor.h"

// Steps kept for undoing; the oldest is dropped beyond this.
constexpr size_t HistoryLimit = 100;
// Pixel bytes of earlier image sets' strips that the history may keep alive, besides the
// current set's: switching between large sets must not pile them up. Beyond it the oldest
// steps are dropped, but the latest step is always kept.
constexpr uint64_t HistoryStripBudget = uint64_t(256) << 20;

using TEdit = std::function<void(TDocument&)>;

// The one way to change what the character keeps: runs edit on a copy of the document and,
// once it returned, records the document as it was under action, the change's menu name
// ("Cell of head", "Tint of torso", "Random Look", "Reset Look", "Image Set", "Add Animation",
// "Delete Animation", "Export Options", ...), puts the copy in place and empties the redo
// list. An edit that raises changes nothing. Strips and animations are shared, not copied.
void Apply(TEditor& editor, const std::string& action, const TEdit& edit);
// The same without a step of its own: for the later moves of one drag (part of the step its
// first move recorded), and for changes that are no change of the character (an animation's
// record pointed at the same file it was saved to).
void Amend(TEditor& editor, const TEdit& edit);

// Edit > Undo / Edit > Redo. Each does nothing when there is nothing to undo or redo.
void UndoCommand(TEditor& editor);
void RedoCommand(TEditor& editor);
// The menu texts: "Undo Cell of head", "Redo Tint of torso", ...; "Undo" / "Redo" alone when
// there is nothing to undo or redo.
std::string UndoText(const TEditor& editor);
std::string RedoText(const TEditor& editor);
bool CanUndo(const TEditor& editor);
bool CanRedo(const TEditor& editor);

// A fresh history for the editor's document (start-up, Open, New): nothing to undo or redo,
// and this document is the saved point.
void StartHistory(TEditor& editor);

// The editor's document has been written out (saved, or exported while Untitled): it is the
// saved point.
void MarkSaved(TEditor& editor);
// Whether the document differs from its saved point: the modified mark in the title, and
// whether closing, opening or starting anew asks first.
bool IsModified(const TEditor& editor);
