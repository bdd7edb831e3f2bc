// The pose editor's overlay: a frame's bones and joint handles drawn over the character, and
// the joint under a canvas pixel.
//
// A joint at (x, y) cell units sits at the point (originX + x * unit, originY + y * unit) in
// surface pixels, unit being pixels per cell unit (the set's cell size times the zoom), as the
// character is drawn; its marks are centred on the pixel that holds that point.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "raster/draw.h"

// Half the side of a joint's square handle, in pixels: a handle covers the 7 x 7 pixels
// centred on the joint's pixel. Passing it to JointAt finds a joint exactly where its handle
// shows.
constexpr float kJointHandleRadius = 3.5f;

// Draws on surface: first the bones of previous and next (either may be
// null), faint, as onion skin; then every bone of frame (parent joint to joint, whether
// named or not) as a bright 1-pixel line over a dark 3-pixel one; then every joint's handle
// in file order, a bright square with a dark rim, a root as a diamond of another colour;
// last the selected joint's handle (an index outside the frame selects none), larger and in
// the highlight colour. Joints at positions that are not finite draw nothing.
void DrawPoseOverlay(TSurface& surface, const TFrame& frame, float originX, float originY,
                     float unit, int32_t selectedJoint, const TFrame* previous, const TFrame* next);

// The index of the joint whose handle covers canvas pixel (px, py): a joint counts when the
// pixel's centre lies in the square of half side radiusPixels around the centre of the joint's
// pixel, edges taken as a drawn rectangle takes them (with kJointHandleRadius: exactly the
// pixels of its square handle). The selected joint, drawn on top, wins; otherwise the last
// joint in file order, drawn last. -1 when there is none.
int32_t JointAt(const TFrame& frame, float originX, float originY, float unit, int32_t px,
                int32_t py, float radiusPixels, int32_t selectedJoint = -1);
