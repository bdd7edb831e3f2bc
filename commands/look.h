// Whole-look commands. Handlers change state, never draw.
#pragma once

#include <cstdint>

#include "commands/editor.h"

// Character > Random Look: a random cell for every part, tints kept; one undo step.
void RandomLookCommand(TEditor& editor);
// Character > Reset Look: every part to cell 0, untinted; one undo step.
void ResetLookCommand(TEditor& editor);
// Seeds the editor's random looks: a seed gives the same looks on every machine. Until this
// is called, the first random look seeds from the clock.
void SeedRandomLook(TEditor& editor, uint64_t seed);
