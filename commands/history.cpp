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
// One state of the look, as it was just before a change.
struct TLookRecord {
  std::string action;  // the menu name of the change made from (undo) or back to (redo) it
  int64_t state = 0;   // which state this is, to tell the saved point again
  std::shared_ptr<const TCharacter> look;  // none before start-up has made a character
  TImageMap images;
  TTextMap counts;
  int32_t setSize = 0;
  std::string setPath;  // the folder the set was loaded from, saved with a character
  int shownPart = -1;  // PartCombo's selected entry
};

std::deque<TLookRecord> UndoList;  // oldest first
std::deque<TLookRecord> RedoList;  // most recently undone last
int64_t CurrentState = 0;          // numbers each state reached by a recorded change
int64_t LastState = 0;
int64_t SavedState = 0;  // -1: no state of the history is the saved one

TLookRecord Capture(const std::string& action) {
  TLookRecord record;
  record.action = action;
  record.state = CurrentState;
  if (Character) record.look = std::make_shared<const TCharacter>(*Character);
  record.images = PartImages;
  record.counts = PartCellCounts;
  record.setSize = SetSize;
  record.setPath = ImageSetPath;
  record.shownPart = PartCombo.selected;
  return record;
}

void Restore(const TLookRecord& record) {
  if (record.look) {
    if (Character)
      *Character = *record.look;
    else
      Character = std::make_shared<TCharacter>(*record.look);
  } else {
    Character.reset();
  }
  if (record.images != PartImages || record.counts != PartCellCounts || record.setSize != SetSize) {
    PartImages = record.images;
    PartCellCounts = record.counts;
    SetSize = record.setSize;
    ImageSetPath = record.setPath;
    ShowPartsOfSet(record.shownPart);
  } else {
    ApplyShownPart();  // the stepper and swatch show the restored cell and tint
  }
  CurrentState = record.state;
  Saved = CurrentState == SavedState;
  RequestCanvasRedraw();
}

// Pixel bytes of the strips that only the history holds.
uint64_t HeldStripBytes() {
  std::set<const TImageStrip*> current;
  for (const auto& [part, strip] : PartImages) current.insert(strip.get());
  std::set<const TImageStrip*> counted;
  uint64_t bytes = 0;
  for (const auto* list : {&UndoList, &RedoList}) {
    for (const TLookRecord& record : *list) {
      for (const auto& [part, strip] : record.images) {
        if (!strip || current.count(strip.get()) || !counted.insert(strip.get()).second) continue;
        bytes += uint64_t(strip->cells.size()) * uint64_t(std::max(strip->cellwidth, 0)) *
                 uint64_t(std::max(strip->cellheight, 0)) * 4;
      }
    }
  }
  return bytes;
}

// Undo and redo alike: the current state goes to the other list under the same name.
void Step(std::deque<TLookRecord>& from, std::deque<TLookRecord>& to) {
  if (from.empty()) return;
  TLookRecord target = std::move(from.back());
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

void ClearHistory() {
  UndoList.clear();
  RedoList.clear();
  CurrentState = LastState = 0;
  SavedState = Saved ? 0 : -1;
}

void RecordLook(const std::string& actionName) {
  UndoList.push_back(Capture(actionName));
  RedoList.clear();
  if (UndoList.size() > HistoryLimit) UndoList.pop_front();
  while (UndoList.size() > 1 && HeldStripBytes() > HistoryStripBudget) UndoList.pop_front();
  CurrentState = ++LastState;
}

void MarkSaved() {
  SavedState = CurrentState;
  Saved = true;
}
