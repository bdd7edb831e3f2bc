// A drawing template: an image set laid out in its reference pose as a layered drawing, one
// group per cell with one layer per part, and a skeleton guide on top. Importing it gives the
// set back (model/drawing_cut.h describes the geometry both share).
#pragma once

#include <string>
#include <vector>

#include "codecs/ora.h"
#include "model/document.h"
#include "model/drawing_cut.h"

struct TDrawingTemplate {
  int32_t side = 0;                // canvas pixels, square
  std::vector<TOraNode> top;       // the layer stack, top first: "skeleton", "cell 0", "cell 1"...
  std::vector<std::string> notes;  // parts of the set that the pose cannot show
};

// Draws every cell of every part of set along the part's first bone in pose, untinted, at
// scale K (drawing.scale), each on a layer of its own cropped to its pixels. drawing.setsize
// must be set.size. The guide layer's name says the scale, the cell size and the pose (the
// animation poseName and its frame; model/drawing_guide.h). Uses the drawing layer's target,
// which it leaves unset.
TDrawingTemplate MakeDrawingTemplate(const TImageSet& set, const TDrawingFrame& drawing,
                                     const std::string& poseName = "tpose", int32_t frame = 0);

// The guide layer's picture: every bone of the pose as a line, every joint as a square, and
// the rectangle each part is cut from (as thick as the part's cells in set are drawn).
TRgbaImage SkeletonGuide(const TImageSet& set, const TDrawingFrame& drawing);

// Makes the template and writes it to path through a temporary file. Answers the template's
// notes. Raises EMessage "Could not write drawing '<path>': <reason>".
std::vector<std::string> WriteDrawingTemplate(const TImageSet& set, const TDrawingFrame& drawing,
                                              const std::string& path,
                                              const std::string& poseName = "tpose",
                                              int32_t frame = 0);
