// Editing poses: deep copies for copy-on-write history, forward-kinematics joint edits and
// frame edits (insert, delete, move, in-betweens).
//
// Joint edits change the x and y of joints only; ids, parents, names and order stay, so the
// edited frame writes and reads back with the same skeleton. Positions are computed in double
// and stored as the file's 32-bit floats. "Below" a joint means its descendants: the joints
// whose parent chain (the `parent` links, resolved as the file says) reaches it.
//
// Copy-on-write: a joint edit changes the frame it is given, so copy a frame that anything
// else holds (CopyFrame) and put the copy in a shallow copy of its animation. Frame edits
// change only anim.framelist and never a frame that was already there (a frame whose number
// must change is replaced by a renumbered copy), so the animation they are given may share
// its frames with another one, such as an earlier state kept for undo.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/records.h"

// The most frames an animation file can hold (its frame count is 16 bits).
constexpr int32_t kMaxAnimFrames = 65535;
// The most in-between frames one InsertInbetweens makes.
constexpr int32_t kMaxInbetweens = 60;

// A new frame with frame's number and joints; each copied joint's parent and frame point
// into the copy, at the same positions as in frame.
std::shared_ptr<TFrame> CopyFrame(const TFrame& frame);
// A new animation with anim's name, path and a CopyFrame of every frame.
std::shared_ptr<TAnim> CopyAnim(const TAnim& anim);

// The indices of every joint below joint index (its children, their children, ...), in file
// order, without index itself. Empty for an index outside the frame.
std::vector<int32_t> JointsBelow(const TFrame& frame, int32_t index);

// Turns the bone ending at joint index about its parent joint so that it points at (targetX,
// targetY), in cell units; the bone keeps its length and every joint below turns with it
// about the parent joint. A root moves instead, as StretchJoint. Nothing changes when the
// index is outside the frame, the target is not finite, or the target or the joint lies on
// the parent joint (no direction to turn to).
void RotateJoint(TFrame& frame, int32_t index, float targetX, float targetY);
// Moves joint index to (targetX, targetY), in cell units, changing its bone's length and
// direction; every joint below moves by the same offset. Nothing changes when the index is
// outside the frame or the target is not finite.
void StretchJoint(TFrame& frame, int32_t index, float targetX, float targetY);
// Moves joint index and every joint below by (dx, dy) cell units (a canvas pixel is
// 1 / (the image set's cell size x the zoom) cell units). Nothing changes as for StretchJoint.
void NudgeJoint(TFrame& frame, int32_t index, float dx, float dy);

// The direction of the bone from joint's parent to joint, in degrees in (-180, 180]: 0 points
// right, 90 straight down, -90 straight up, 180 left (positive turns clockwise on screen,
// since y grows downwards). 0 for a root or a bone of no length.
double BoneAngleDegrees(const TJoint& joint);
// The distance from joint's parent to joint, in cell units; 0 for a root.
double BoneLength(const TJoint& joint);

// Frame edits. `at` must index a frame of anim (std::out_of_range otherwise: a caller's
// mistake, not the user's). After each, the frames are numbered 0..F-1 in order.

// Puts a copy of frame at right after it; returns the copy's index (at + 1). Raises EMessage
// "An animation can hold at most 65535 frames." when anim is full.
int32_t InsertFrameCopy(TAnim& anim, int32_t at);
// Removes frame at. Raises EMessage "The last frame of an animation cannot be deleted." when
// it is the only one.
void DeleteFrame(TAnim& anim, int32_t at);
// Moves frame at by step places (-1 earlier, +1 later), stopping at either end; the frames
// between close up. Returns the frame's new index.
int32_t MoveFrame(TAnim& anim, int32_t at, int32_t step);
// Puts count new frames between frame at and the next one, after frame at; for the last
// frame the next one is frame 0 (the animation loops) and the new frames go after the last.
// In new frame k of count (t = k / (count + 1)) each bone's direction about its parent turns
// from frame at's towards the next frame's by t of the shorter way (exactly opposite turns
// clockwise), its length changes by t of the difference, and it hangs from its parent's new
// position; a root moves t of the way along the straight line. A joint whose parent differs
// between the two frames (another index, or a root in one of them) moves in a straight line
// too. The new frames copy frame at's ids, parents and names. Returns the first new frame's
// index (at + 1). Raises EMessage "The number of in-betweens must be from 1 to 60." and
// "An animation can hold at most 65535 frames." (nothing changed then).
int32_t InsertInbetweens(TAnim& anim, int32_t at, int32_t count);
