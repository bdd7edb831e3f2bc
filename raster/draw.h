// The 2D drawing layer: drawing calls that each take the surface they draw on and how to place
// and colour what they draw (a painter), so that any number of surfaces can be drawn on at once,
// on any thread, each by whoever holds it.
//
// Works on pixels in memory (no display needed): each surface pixel that a drawn cell covers
// is mapped back into the cell and takes its texel. A painter holds the origin, scale,
// rotation (degrees, positive clockwise on screen since y points down), the colour (tints
// images, fills rectangles) and the clear colour. Images are drawn one cell at a time, placed
// by a handle, sampled nearest-neighbour, tinted per channel by colour / 255 and blended by
// their own alpha: result = source * alpha + destination * (1 - alpha). Tinted cells are kept
// with their strip (raster/tint_cache.h). Drawing outside the surface is clipped without
// cost for the part outside.
#pragma once

#include <cstdint>
#include <memory>

#include "raster/image.h"

struct TSurface;  // a drawing surface; its pixels live in the drawing layer

// A new surface of width x height pixels, filled with opaque black.
std::shared_ptr<TSurface> CreateSurface(int32_t width, int32_t height);
int32_t SurfaceWidth(const TSurface& surface);
int32_t SurfaceHeight(const TSurface& surface);

// What a drawing call draws on and how. Made by whoever draws, for as long as it draws.
struct TPainter {
  TSurface& surface;
  float originX = 0, originY = 0;              // surface pixels, added to every drawing position
  float scaleX = 1, scaleY = 1;                // applied to images around their handle
  float rotation = 0;                          // degrees, applied to images around their handle
  uint8_t red = 255, green = 255, blue = 255;  // tint for images, fill for rectangles
  uint8_t clearRed = 0, clearGreen = 0, clearBlue = 0;
};

// Fills the whole surface with the painter's clear colour (opaque).
void Clear(const TPainter& painter);
// An opaque rectangle in the painter's colour, at (x, y) + origin, unscaled and unrotated.
void DrawRect(const TPainter& painter, float x, float y, float width, float height);
// Cell `cell` of image with its point (handlex, handley), in image pixels, at (x, y) + origin,
// scaled and rotated around that point. A cell index outside the strip draws nothing.
void DrawImage(const TPainter& painter, const TImageStrip& image, float x, float y, int32_t cell,
               float handlex, float handley);

// Cell `cell` of image laid again and again down the surface, its top-left corner first at
// (x, y) + origin in whole pixels (rounded down) and then each cell height lower, until the
// bottom edge: unscaled, unturned, tinted and blended as above. For a background made of one
// band of rows that repeats, drawn from a small cell in one call.
void DrawImageRepeatedDown(const TPainter& painter, const TImageStrip& image, float x, float y,
                           int32_t cell);

// Copies the rectangle (x, y, width, height) of surface, in surface pixels, as RGBA into out
// (width * height * 4 bytes). Pixels outside the surface read as transparent black (0, 0, 0, 0).
void ReadPixels(const TSurface& surface, int32_t x, int32_t y, int32_t width, int32_t height,
                uint8_t* out);
