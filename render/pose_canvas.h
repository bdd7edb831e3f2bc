// The pose editor on the canvas: the overlay of the shown frame with its neighbours as onion
// skin, where the character lies (PosePlacement, render/canvas.h).
#pragma once

#include <cstdint>

#include "model/document.h"
#include "render/canvas.h"

// Draws DrawPoseOverlay for frame over surface, placed as DrawCharacter places it, with
// selectedJoint highlighted. With onionSkin, the frames before and after it in anim
// (wrapping, as playback does) show faintly behind; a neighbour that is frame itself, or a
// frame that is not anim's frame of its number, is left out.
void DrawFrameOverlay(TSurface& surface, const TDocument& doc, const TAnim* anim,
                      const TFrame& frame, int32_t selectedJoint, bool onionSkin);
