// Canvas painting: the checkerboard and the character in a pose, each on the surface it is
// given.
#pragma once

#include <cstdint>

#include "model/document.h"
#include "raster/draw.h"

struct TFrame;
struct TJoint;
struct TImageStrip;

// Where DrawCharacter puts a pose on a surface of width x height pixels: a joint at (x, y) cell
// units lies at (originX + x * unit, originY + y * unit), unit being the set's cell size times
// the zoom. The cell of a pose with coordinates 0..1 sits in the middle at zoom 1; with more
// zoom it grows from the middle.
struct TPosePlacement {
  float originX = 0, originY = 0;  // surface pixels: the corner of the pose's cell
  float unit = 1;                  // pixels per cell unit
};
TPosePlacement PosePlacement(const TDocument& doc, int32_t width, int32_t height);

// Draws frame with set's strips and look's cells and tints, at zoom, on painter's surface with
// painter's origin as the corner of the pose's cell. No frame: nothing.
void DrawPose(const TPainter& painter, const TImageSet& set, const TLook& look, const TFrame* frame,
              int32_t zoom);

// Draws one body part along the bone from joint.parent to joint (no image: nothing), for a set
// whose cells are setSize pixels at zoom 1, in painter's colour from painter's origin.
void DrawJoint(const TPainter& painter, const TImageStrip* image, const TJoint& joint, int32_t cell,
               int32_t setSize, int32_t zoom);

// Draws frame in doc's look, placed on surface as PosePlacement says.
void DrawCharacter(TSurface& surface, const TDocument& doc, const TFrame* frame);

// Covers the whole surface with 5-pixel squares of grey 60 and 50.
void DrawBackground(TSurface& surface);

// The Canvas's paint: DrawBackground, then DrawCharacter. Presenting is the caller's.
void PaintCanvas(TSurface& surface, const TDocument& doc, const TFrame* frame);
