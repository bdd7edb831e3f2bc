// The 2D drawing layer: a small state machine over one current target surface.
//
// Works on pixels in memory (no display needed): each surface pixel that a drawn cell covers
// is mapped back into the cell and takes its texel. What it keeps: the target, origin, uniform
// scale, rotation (degrees, positive clockwise on screen since y points down), the colour
// (tints images, fills rectangles) and the clear colour. Images are drawn one cell at a time,
// placed by a handle, sampled nearest-neighbour, tinted per channel by colour / 255 and
// blended by their own alpha: result = source * alpha + destination * (1 - alpha). Tinted
// cells are cached by (strip, cell, colour). Drawing outside the surface is clipped without
// cost for the part outside.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/image.h"

struct TSurface;  // a drawing surface; its pixels live in the drawing layer

// A new surface of width x height pixels, filled with opaque black.
std::shared_ptr<TSurface> CreateSurface(int32_t width, int32_t height);
int32_t SurfaceWidth(const TSurface& surface);
int32_t SurfaceHeight(const TSurface& surface);

// The surface that every drawing call below works on (none: drawing does nothing).
void SetTarget(TSurface* surface);
TSurface* Target();

void SetOrigin(float x, float y);                // added to every drawing position
void SetScale(float sx, float sy);               // applied to images around their handle
void SetRotation(float degrees);                 // applied to images around their handle
void SetColor(uint8_t r, uint8_t g, uint8_t b);  // tint for images, fill for rectangles
void SetClearColor(uint8_t r, uint8_t g, uint8_t b);

// Fills the whole target with the clear colour (opaque).
void Clear();
// An opaque rectangle in the current colour, at (x, y) + origin, unscaled and unrotated.
void DrawRect(float x, float y, float width, float height);
// Cell `cell` of image with its point (handlex, handley), in image pixels, at (x, y) + origin,
// scaled and rotated around that point. A cell index outside the strip draws nothing.
void DrawImage(const TImageStrip& image, float x, float y, int32_t cell, float handlex,
               float handley);

// Cell `cell` of image laid again and again down the target, its top-left corner first at
// (x, y) + origin in whole pixels (rounded down) and then each cell height lower, until the
// bottom edge: unscaled, unturned, tinted and blended as above. For a background made of one
// band of rows that repeats, drawn from a small cell in one call.
void DrawImageRepeatedDown(const TImageStrip& image, float x, float y, int32_t cell);

// Copies the rectangle (x, y, width, height) of the target, in surface pixels (origin, scale
// and rotation do not apply), as RGBA into out (width * height * 4 bytes). Pixels outside
// the surface read as transparent black (0, 0, 0, 0).
void ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* out);
