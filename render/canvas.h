// Canvas painting: the checkerboard and the character in a pose.
#pragma once

#include <cstdint>

#include "model/document.h"

struct TFrame;
struct TJoint;
struct TImageStrip;

// Draws frame with set's strips and look's cells and tints, at zoom, with the drawing layer's
// current origin as the corner of the pose's cell, which it leaves as it is. No frame: nothing.
void DrawPose(const TImageSet& set, const TLook& look, const TFrame* frame, int32_t zoom);

// Draws one body part along the bone from joint.parent to joint (no image: nothing), for a set
// whose cells are setSize pixels at zoom 1.
void DrawJoint(const TImageStrip* image, const TJoint& joint, int32_t cell, int32_t setSize,
               int32_t zoom);

// Draws frame in doc's look, its cell in the middle of the drawing target at doc's zoom.
void DrawCharacter(const TDocument& doc, const TFrame* frame);

// Covers the whole target with 5-pixel squares of grey 60 and 50, then sets the colour white.
void DrawBackground();

// The Canvas's paint: DrawBackground, then DrawCharacter. Presenting is the caller's.
void PaintCanvas(const TDocument& doc, const TFrame* frame);
