#include "commands/history.h"

#include <algorithm>
#include <memory>
#include <set>

#include "commands/set_part.h"

namespace {
THistoryStep Capture(const TEditor& editor, const std::string& action) {
  return {action, editor.doc, editor.view.part};
}

// The list position of the shown animation, -1 when it is not listed.
int32_t ShownPosition(const TEditor& editor) {
  const auto& list = editor.doc.animations;
  auto it = std::find(list.begin(), list.end(), editor.view.anim);
  return it == list.end() ? -1 : int32_t(it - list.begin());
}

// Pose and frame edits list a copy in place of the shown animation: when the shown one is not
// in the restored list, the view follows to the animation at its list position, at the frame
// of the same number (the last one when it has fewer).
void FollowShownAnimation(TEditor& editor, int32_t position) {
  const auto& list = editor.doc.animations;
  if (position < 0 || ShownPosition(editor) >= 0 || size_t(position) >= list.size()) return;
  TView& view = editor.view;
  const int32_t number = view.frame ? view.frame->num : 0;
  view.anim = list[size_t(position)];
  const auto& frames = view.anim->framelist;
  view.frame = frames.empty()
                   ? nullptr
                   : frames[size_t(std::clamp<int64_t>(number, 0, int64_t(frames.size()) - 1))];
}

void Restore(TEditor& editor, const THistoryStep& step) {
  TDocument& doc = editor.doc;
  TView& view = editor.view;
  // The zoom and the file's path are the window's, not the character's edits.
  const int32_t zoom = doc.zoom;
  const std::string path = doc.path;
  const bool setChanged = !(step.doc.imageset == doc.imageset);
  const int32_t shownPosition = ShownPosition(editor);
  doc = step.doc;
  doc.zoom = zoom;
  doc.path = path;
  FollowShownAnimation(editor, shownPosition);
  view.drag = {};
  // Another set shows the part shown when the step was taken.
  if (setChanged) ShowPartOfSet(doc, view, step.part);
  // A restored list may not have the selected row any more.
  if (view.row >= int32_t(doc.animations.size())) view.row = -1;
  RequestCanvasRedraw(view);
}

// Pixel bytes of the strips that only the history holds.
uint64_t HeldStripBytes(const TEditor& editor) {
  std::set<const TImageStrip*> current;
  for (const auto& [part, strip] : editor.doc.imageset.strips) current.insert(strip.get());
  std::set<const TImageStrip*> counted;
  uint64_t bytes = 0;
  for (const auto* list : {&editor.history.undo, &editor.history.redo}) {
    for (const THistoryStep& step : *list) {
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
void Step(TEditor& editor, std::deque<THistoryStep>& from, std::deque<THistoryStep>& to) {
  if (from.empty()) return;
  THistoryStep target = std::move(from.back());
  from.pop_back();
  to.push_back(Capture(editor, target.action));
  Restore(editor, target);
}
}  // namespace

void Apply(TEditor& editor, const std::string& action, const TEdit& edit) {
  TDocument changed = editor.doc;
  edit(changed);
  THistory& history = editor.history;
  history.undo.push_back(Capture(editor, action));
  history.redo.clear();
  if (history.undo.size() > HistoryLimit) history.undo.pop_front();
  // Counted before the change: the latest step holds the set shown until now.
  while (history.undo.size() > 1 && HeldStripBytes(editor) > HistoryStripBudget) {
    history.undo.pop_front();
  }
  editor.doc = std::move(changed);
}

void Amend(TEditor& editor, const TEdit& edit) {
  edit(editor.doc);
}

void UndoCommand(TEditor& editor) {
  Step(editor, editor.history.undo, editor.history.redo);
}

void RedoCommand(TEditor& editor) {
  Step(editor, editor.history.redo, editor.history.undo);
}

std::string UndoText(const TEditor& editor) {
  const auto& undo = editor.history.undo;
  return undo.empty() ? "Undo" : "Undo " + undo.back().action;
}

std::string RedoText(const TEditor& editor) {
  const auto& redo = editor.history.redo;
  return redo.empty() ? "Redo" : "Redo " + redo.back().action;
}

bool CanUndo(const TEditor& editor) {
  return !editor.history.undo.empty();
}

bool CanRedo(const TEditor& editor) {
  return !editor.history.redo.empty();
}

void StartHistory(TEditor& editor) {
  editor.history = {{}, {}, editor.doc};
}

void MarkSaved(TEditor& editor) {
  editor.history.saved = editor.doc;
}

bool IsModified(const TEditor& editor) {
  return !SameCharacter(editor.doc, editor.history.saved);
}
