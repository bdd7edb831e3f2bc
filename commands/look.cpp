#include "commands/look.h"

#include <chrono>

#include "commands/history.h"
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
  editor.random = {seed, true};
}

void RandomLookCommand(TEditor& editor) {
  if (!editor.random.seeded) {
    SeedRandomLook(editor, uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
  }
  const TLook look = RandomLook(editor.doc.look, editor.doc.imageset, {}, editor.random.state);
  ApplyLook(editor, look, "Random Look");
}

void ResetLookCommand(TEditor& editor) {
  ApplyLook(editor, DefaultLook(editor.doc.imageset), "Reset Look");
}
