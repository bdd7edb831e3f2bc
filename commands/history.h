// Undo and redo of look edits: cell and tint changes, random and reset looks, image-set
// switches and opening a character. Playback, frame steps, zoom and the animation list are
// not part of the history. Plain snapshots, bounded, on the GUI thread only.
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
// Empties the history (a new program state: start-up, tests). The state now current is the
// saved point when Saved is true.
void ClearHistory();

// Call just before a change that can be undone, once the change is sure to happen, with its
// menu name ("Cell of head", "Tint of torso", "Random Look", "Reset Look", "Image Set",
// "Open Character"). Keeps the look (Character), the image set (PartImages, PartCellCounts,
// SetSize; the strips are shared, not copied) and the part PartCombo shows; empties the redo
// list.
void RecordLook(const std::string& actionName);
// Call when the current state has been written out (export, save): undoing or redoing back
// to it makes Saved true again. Sets Saved true.
void MarkSaved();
