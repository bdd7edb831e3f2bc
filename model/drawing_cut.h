// Cutting a drawing of the whole character into the cells of an image set.
//
// The drawing is a square of 2·S·K pixels for a set of cell size S drawn K times larger: the
// pose point (u, v) lies at pixel (S·K·(u + 0.5), S·K·(v + 0.5)). A part's cell is the
// rectangle from its bone's parent joint to its joint (L pixels long), centred on the bone and
// as thick as the part's art needs, turned to lie along +x: round(L) by an even thickness.
// Drawing the pose with the cut set at zoom K then gives the drawing back, pixel for pixel
// where the bones are level or upright.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/records.h"
#include "raster/image.h"

// One layer of a part's art in one cell.
struct TArtLayer {
  int32_t x = 0, y = 0;  // drawing pixels of the image's top-left corner
  double opacity = 1;    // 0..1, multiplied into the image's alpha
  TRgbaImage image;      // not premultiplied
};

// part name (bytes) -> cell -> its layers, the bottom one first.
using TPartArt = std::map<std::string, std::map<int32_t, std::vector<TArtLayer>>>;

// Where the drawing lies: the pose it is drawn in, and its size.
struct TDrawingFrame {
  const TFrame* pose = nullptr;
  int32_t setsize = 0;  // S: pixels of a cell at zoom 1, 1..255
  int32_t scale = 1;    // K: drawing pixels per set pixel, 1..8
  int32_t Side() const { return 2 * setsize * scale; }
};

// One part's strip as cut.
struct TCutPart {
  std::string part;
  int32_t cells = 0;      // how many cells the strip holds, side by side
  int32_t length = 0;     // pixels: a cell's width, round(L)
  int32_t thickness = 0;  // pixels: a cell's height, even
  TRgbaImage strip;       // cells · length by thickness
};

struct TCutResult {
  std::vector<TCutPart> parts;     // by part name
  std::vector<std::string> notes;  // one line each: what was left out or changed, and why
};

// Cuts every part of art that has a bone in the drawing's pose. A part's strip has a cell for
// every cell number up to its highest (a missing one is left clear, with a note). Where a part
// has several bones, ChooseBones (model/drawing_limbs.h) picks one, the same side for all of a
// limb's parts. Notes name each part that lost visible pixels outside its rectangle, with how
// many lie where (past its joint, before its parent joint, nearer another of its bones), in
// drawing pixels, and point at the template's guide.
TCutResult CutDrawing(const TPartArt& art, const TDrawingFrame& drawing);

// The bone of part that a template draws: the first in the pose's drawing order.
const TJoint* TemplateBone(const TFrame& pose, const std::string& part);

// The pixel of the drawing where a pose point lies (x, y in cell units).
double DrawingPixel(const TDrawingFrame& drawing, float at);
