// The pose editor: Edit Pose and Onion Skin, joints picked and dragged with the mouse, and
// nudged with the arrow keys. Every finished drag or nudge that moved something is one step
// of the history ("Pose"); a click that only picks a joint is none. Handlers change state,
// never draw.
#pragma once

#include <cstdint>

#include "commands/context.h"

#include "render/pose_canvas.h"

struct TJoint;

// Animation > Edit Pose: turns the editor on or off. Turning it on stops playback.
void EditPoseCommand(TView& view);
// Animation > Onion Skin: shows or hides the neighbouring frames behind the edited one.
void OnionSkinCommand(TView& view);

// The left button pressed on canvas pixel (x, y), the pose lying where at says: in Edit Pose
// picks the joint whose handle is there (none when there is none) and starts its drag, a
// stretch when shift is held.
void PosePress(TView& view, const TPosePlacement& at, int32_t x, int32_t y, bool shift);
// The pointer moved to (x, y) with the button held: the dragged joint follows it, keeping the
// distance it was grabbed at. Its bone turns about the parent joint (RotateJoint), or, in a
// stretch, turns and changes length (StretchJoint); a root moves the whole figure. The first
// move that changes the pose records "Pose"; the later ones belong to the same step. The drag
// ends when the frame shown changes under it (playback, a frame step, undo).
void PoseDrag(TContext& context, const TPosePlacement& at, int32_t x, int32_t y);
// The button released: the drag ends.
void PoseRelease(TView& view);
// Arrow keys on the canvas in Edit Pose: moves the selected joint and the joints below it by
// (dx, dy) canvas pixels, recorded as one "Pose" step.
void NudgeJointCommand(TContext& context, const TPosePlacement& at, int32_t dx, int32_t dy);

// The selected joint of the frame shown in Edit Pose, or none.
const TJoint* SelectedJoint(const TView& view);
