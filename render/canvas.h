// Canvas painting: the checkerboard and the character in the current pose.
#pragma once

#include <cstdint>

struct TCharacter;
struct TJoint;
struct TImageStrip;

// Draws CurrentFrame with character's cells and tints at the drawing layer's current origin,
// which it leaves as it is (TCharacter::Draw sets the canvas's origin first).
void DrawPose(const TCharacter& character);

// Draws one body part along the bone from joint.parent to joint (no image: nothing).
void DrawJoint(const TImageStrip* image, const TJoint& joint, int32_t cell);

// Covers the whole target with 5-pixel squares of grey 60 and 50, then sets the colour white.
void DrawBackground();

// The Canvas's paint: DrawBackground, then Character->Draw(). Presenting is the caller's.
void PaintCanvas();
