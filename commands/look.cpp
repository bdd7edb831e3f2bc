#include "commands/look.h"

#include <chrono>

#include "commands/history.h"
#include "model/dialogs.h"
#include "model/look.h"

namespace {
// Puts look in place as one undo step, like a cell change; a look that changes nothing is no
// step.
void ApplyLook(TEditor& editor, const TLook& look, const std::string& action) {
  if (look == editor.doc.look) return;
  Apply(editor, action, [&](TDocument& doc) { doc.look = look; });
  RequestCanvasRedraw(editor.view);
}
}  // namespace

void SeedRandomLook(TEditor& editor, uint64_t seed) {
  editor.random.state = seed;
  editor.random.seeded = true;
}

uint64_t& RandomState(TEditor& editor) {
  if (!editor.random.seeded) {
    SeedRandomLook(editor, uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
  }
  return editor.random.state;
}

TLookRules LookRulesToFollow(TContext& context) {
  TEditor& editor = context.editor;
  std::vector<std::string> notes;
  TLookRules rules = RulesForRandomLooks(editor.doc.imageset, notes);
  for (const std::string& note : notes) {
    if (!editor.random.told.insert(note).second) continue;
    // A refused file is worth a box; a part the set lacks only a line in the status bar.
    if (note.rfind("Could not", 0) == 0) {
      context.dialogs.notify(note, false);
    } else {
      context.dialogs.status(note);
    }
  }
  return rules;
}

void RandomLookCommand(TContext& context) {
  TEditor& editor = context.editor;
  const TLookRules rules = LookRulesToFollow(context);
  const TLook look =
      RandomLook(editor.doc.look, editor.doc.imageset, rules, {}, RandomState(editor));
  ApplyLook(editor, look, "Random Look");
}

void PickLookCommand(TEditor& editor, const TLook& look) {
  ApplyLook(editor, look, "Pick Look");
}

void ResetLookCommand(TEditor& editor) {
  ApplyLook(editor, DefaultLook(editor.doc.imageset), "Reset Look");
}
