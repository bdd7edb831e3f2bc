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

// The list position of the shown animation, -1 when it is not listed.
int32_t ShownPosition() {
  auto it = std::find(Doc.animations.begin(), Doc.animations.end(), View.anim);
  return it == Doc.animations.end() ? -1 : int32_t(it - Doc.animations.begin());
}

// Pose and frame edits list a copy in place of the shown animation: when the shown one is not
// in the restored list, the view follows to the animation at its list position, at the frame
// of the same number (the last one when it has fewer).
void FollowShownAnimation(int32_t position) {
  if (position < 0 || ShownPosition() >= 0 || size_t(position) >= Doc.animations.size()) return;
  const int32_t number = View.frame ? View.frame->num : 0;
  View.anim = Doc.animations[size_t(position)];
  const auto& frames = View.anim->framelist;
  View.frame = frames.empty()
                   ? nullptr
                   : frames[size_t(std::clamp<int64_t>(number, 0, int64_t(frames.size()) - 1))];
}

void Restore(const TStep& step) {
  // The zoom and the file's path are the window's, not the character's edits.
  const int32_t zoom = Doc.zoom;
  const std::string path = Doc.path;
  const bool setChanged = !(step.doc.imageset == Doc.imageset);
  const int32_t shownPosition = ShownPosition();
  Doc = step.doc;
  Doc.zoom = zoom;
  Doc.path = path;
  FollowShownAnimation(shownPosition);
  View.drag = {};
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
