#include "commands/look.h"

#include <chrono>

#include "commands/appearance.h"
#include "commands/history.h"
#include "model/controls.h"
#include "model/look.h"
#include "model/state.h"

namespace {
uint64_t RandomState = 0;
bool RandomSeeded = false;

// Puts look in place as one undo step, like a cell change; a look that changes nothing is no
// step.
void ApplyLook(const TLook& look, const std::string& action) {
  if (look == Doc.look) return;
  RecordChange(action);
  Doc.look = look;
  ApplyShownPart();  // the stepper and swatch show the new cell and tint
  RequestCanvasRedraw();
}
}  // namespace

void SeedRandomLook(uint64_t seed) {
  RandomState = seed;
  RandomSeeded = true;
}

void RandomLookCommand() {
  if (!RandomSeeded)
    SeedRandomLook(uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
  ApplyLook(RandomLook(Doc.look, Doc.imageset, {}, RandomState), "Random Look");
}

void ResetLookCommand() {
  ApplyLook(DefaultLook(Doc.imageset), "Reset Look");
}
