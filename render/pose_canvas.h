// The pose editor on the canvas: where the pose lies on the drawing target, and the overlay of
// the shown frame with its neighbours as onion skin.
#pragma once

#include <cstdint>

#include "model/document.h"

// Where DrawCharacter puts a pose on a target of width x height pixels: a joint at (x, y) cell
// units lies at (originX + x * unit, originY + y * unit), unit being the set's cell size times
// the zoom.
struct TPosePlacement {
  float originX = 0, originY = 0;  // surface pixels: the corner of the pose's cell
  float unit = 1;                  // pixels per cell unit
};
TPosePlacement PosePlacement(const TDocument& doc, int32_t width, int32_t height);

// Draws DrawPoseOverlay for frame over the drawing target, placed as DrawCharacter places it,
// with selectedJoint highlighted. With onionSkin, the frames before and after it in anim
// (wrapping, as playback does) show faintly behind; a neighbour that is frame itself, or a
// frame that is not anim's frame of its number, is left out.
void DrawFrameOverlay(const TDocument& doc, const TAnim* anim, const TFrame& frame,
                      int32_t selectedJoint, bool onionSkin);
