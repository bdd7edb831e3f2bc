// Character > Crowd Preview and Image Set > Palettes and Outfits: seeing and editing what random
// looks of the current set come out as.
#pragma once

#include <cstdint>

#include "commands/context.h"

constexpr int32_t kCrowdLooks = 20;   // looks in one round of the crowd preview
constexpr int32_t kPreviewLooks = 5;  // looks the rules dialog previews

// The pictures are the contact sheet's (render/contact_sheet.h), but a magenta background is
// left transparent for the window's own.
//
// Shows rounds of kCrowdLooks random looks of the character (each round from the next seed of
// the editor's generator, following the set's rules); the look clicked becomes the
// character's, one undo step. Closing changes nothing.
void CrowdPreviewCommand(TContext& context);

// Shows the set's look rules (none: empty ones; a refused file is told and starts empty) for
// editing; OK writes them to the set's looks.json atomically. The character does not change, so
// there is no undo step. A failed write is told and changes nothing.
void LookRulesCommand(TContext& context);
