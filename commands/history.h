// Undo and redo over the whole document: every change a character file keeps (cells, tints,
// looks, the image set, the animation list, the export options) is one step. Opening or
// starting a character begins a fresh history. The zoom and the file's path are not part of
// it, nor is anything of the view (playback, the selected part). Plain snapshots of the
// document, bounded, on the GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Steps kept for undoing; the oldest is dropped beyond this.
constexpr size_t HistoryLimit = 100;
// Pixel bytes of earlier image sets' strips that the history may keep alive, besides the
// current set's: switching between large sets must not pile them up. Beyond it the oldest
// steps are dropped, but the latest step is always kept.
constexpr uint64_t HistoryStripBudget = uint64_t(256) << 20;

// Edit > Undo / Edit > Redo. Each does nothing when there is nothing to undo or redo.
void UndoCommand();
void RedoCommand();
// The menu texts: "Undo Cell of head", "Redo Tint of torso", ...; "Undo" / "Redo" alone when
// there is nothing to undo or redo.
std::string UndoText();
std::string RedoText();
bool CanUndo();
bool CanRedo();

// A fresh history for the document now in Doc (start-up, Open, New): nothing to undo or redo,
// and this document is the saved point.
void StartHistory();

// Call just before a change of Doc that can be undone, once the change is sure to happen,
// with its menu name ("Cell of head", "Tint of torso", "Random Look", "Reset Look", "Image
// Set", "Add Animation", "Delete Animation", "Export Options"). Keeps the document as it is
// (strips and animations are shared, not copied) and the part PartCombo shows; empties the
// redo list.
void RecordChange(const std::string& actionName);

// The document now in Doc has been written out (saved, or exported while Untitled): it is the
// saved point.
void MarkSaved();
// Whether Doc differs from its saved point: the modified mark in the title, and whether
// closing, opening or starting anew asks first.
bool IsModified();
