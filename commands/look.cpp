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

bool SameLook(const TCharacter& a, const TCharacter& b) {
  return a.bodypart == b.bodypart && a.bodypartr == b.bodypartr && a.bodypartg == b.bodypartg &&
         a.bodypartb == b.bodypartb;
}

// Puts look in place as one undo step, like a cell change; a look that changes nothing is no
// step.
void ApplyLook(const TCharacter& look, const std::string& action) {
  if (SameLook(look, *Character)) return;
  RecordLook(action);
  *Character = look;
  Saved = false;
  ApplyShownPart();  // the stepper and swatch show the new cell and tint
  RequestCanvasRedraw();
}
}  // namespace

void SeedRandomLook(uint64_t seed) {
  RandomState = seed;
  RandomSeeded = true;
}

void RandomLookCommand() {
  if (!Character) return;
  if (!RandomSeeded)
    SeedRandomLook(uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
  TCharacter look = *Character;
  RandomizeCells(look, PartCellCounts, RandomState);
  ApplyLook(look, "Random Look");
}

void ResetLookCommand() {
  if (!Character) return;
  TCharacter look = *Character;
  DefaultLook(look, PartCellCounts);
  ApplyLook(look, "Reset Look");
}
