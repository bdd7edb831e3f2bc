// Whole-look commands. Handlers change state, never draw.
#pragma once

// Character > Random Look: a random cell for every part, tints kept; one undo step.
void RandomLookCommand();
// Character > Reset Look: every part to cell 0, untinted; one undo step.
void ResetLookCommand();
