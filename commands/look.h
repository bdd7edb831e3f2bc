// Whole-look commands. Handlers change state, never draw.
#pragma once

#include <cstdint>

#include "commands/context.h"
#include "model/look_rules.h"

// Character > Random Look: a random look following the set's look rules (model/look.h); one
// undo step.
void RandomLookCommand(TContext& context);
// Puts look in place as one undo step ("Pick Look"), as a look picked in the crowd preview.
void PickLookCommand(TEditor& editor, const TLook& look);
// Character > Reset Look: every part to cell 0, untinted; one undo step.
void ResetLookCommand(TEditor& editor);
// Seeds the editor's random looks: a seed gives the same looks on every machine. Until this
// is called, the first random look seeds from the clock.
void SeedRandomLook(TEditor& editor, uint64_t seed);
// The editor's random generator, seeded from the clock if it was not yet.
uint64_t& RandomState(TEditor& editor);
// The look rules of the document's set, as random looks follow them; what is wrong with its
// file is told once per editor: a refused file with a notification, a part the set lacks in the
// status bar.
TLookRules LookRulesToFollow(TContext& context);
