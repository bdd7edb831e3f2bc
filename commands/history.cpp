#include "commands/history.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <set>

#include "commands/appearance.h"
#include "commands/imagesets.h"
#include "model/controls.h"
#include "model/state.h"

namespace {
// The document as it was just before a change.
struct TStep {
  std::string action;  // the menu name of the change made from (undo) or back to (redo) it
  TDocument doc;
  int shownPart = -1;  // PartCombo's selected entry
};

std::deque<TStep> UndoList;  // oldest first
std::deque<TStep> RedoList;  // most recently undone last
TDocument SavedPoint;        // the document as last opened, started or written out

TStep Capture(const std::string& action) {
  return {action, Doc, PartCombo.selected};
}

void Restore(const TStep& step) {
  // The zoom and the file's path are the window's, not the character's edits.
  const int32_t zoom = Doc.zoom;
  const std::string path = Doc.path;
  const bool setChanged = !(step.doc.imageset == Doc.imageset);
  Doc = step.doc;
  Doc.zoom = zoom;
  Doc.path = path;
  if (setChanged) {
    ShowPartsOfSet(step.shownPart);
  } else {
    ApplyShownPart();  // the stepper and swatch show the restored cell and tint
  }
  // A restored list may not have the selected row any more.
  if (AnimList.selected >= int(Doc.animations.size())) AnimList.selected = -1;
  RequestCanvasRedraw();
}

// Pixel bytes of the strips that only the history holds.
uint64_t HeldStripBytes() {
  std::set<const TImageStrip*> current;
  for (const auto& [part, strip] : Doc.imageset.strips) current.insert(strip.get());
  std::set<const TImageStrip*> counted;
  uint64_t bytes = 0;
  for (const auto* list : {&UndoList, &RedoList}) {
    for (const TStep& step : *list) {
      for (const auto& [part, strip] : step.doc.imageset.strips) {
        if (!strip || current.count(strip.get()) || !counted.insert(strip.get()).second) continue;
        bytes += uint64_t(strip->cells.size()) * uint64_t(std::max(strip->cellwidth, 0)) *
                 uint64_t(std::max(strip->cellheight, 0)) * 4;
      }
    }
  }
  return bytes;
}

// Undo and redo alike: the current document goes to the other list under the same name.
void Step(std::deque<TStep>& from, std::deque<TStep>& to) {
  if (from.empty()) return;
  TStep target = std::move(from.back());
  from.pop_back();
  to.push_back(Capture(target.action));
  Restore(target);
}
}  // namespace

void UndoCommand() {
  Step(UndoList, RedoList);
}

void RedoCommand() {
  Step(RedoList, UndoList);
}

std::string UndoText() {
  return UndoList.empty() ? "Undo" : "Undo " + UndoList.back().action;
}

std::string RedoText() {
  return RedoList.empty() ? "Redo" : "Redo " + RedoList.back().action;
}

bool CanUndo() {
  return !UndoList.empty();
}

bool CanRedo() {
  return !RedoList.empty();
}

void StartHistory() {
  UndoList.clear();
  RedoList.clear();
  SavedPoint = Doc;
}

void RecordChange(const std::string& actionName) {
  UndoList.push_back(Capture(actionName));
  RedoList.clear();
  if (UndoList.size() > HistoryLimit) UndoList.pop_front();
  while (UndoList.size() > 1 && HeldStripBytes() > HistoryStripBudget) UndoList.pop_front();
}

void MarkSaved() {
  SavedPoint = Doc;
}

bool IsModified() {
  return !SameCharacter(Doc, SavedPoint);
}
