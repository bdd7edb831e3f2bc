// Which layers of a layered drawing hold which part's art in which cell.
//
// A layer named exactly as a part of the pose holds that part's art; a group named "cell N"
// (the innermost such group) puts the layers inside it in cell N, and part layers outside any
// such group are in cell 0. Groups named almost so ("Cell 1") are noted; one naming a cell past
// 999 refuses the drawing. Hidden layers and layers with other names (or with control
// characters in them) are left out, with a note naming them.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "codecs/ora.h"
#include "model/drawing_cut.h"

struct TSortedLayers {
  TPartArt art;
  std::vector<std::string> notes;
};

// parts: the part names (bytes) that the pose has bones for. Takes the layers' pixels out of
// drawing rather than copying them, and its notes first. Raises EDrawingError (errors/errors.h)
// for a part layer in a group naming a cell past 999.
TSortedLayers SortLayers(TOraDrawing&& drawing, const std::set<std::string>& parts);

// The cell number of a group called "cell N" (N from 0 to 999, written plainly), or -1.
int32_t CellOfGroup(const std::string& name);

// The part names that the pose draws: joints with a parent and a name.
std::set<std::string> PartsOfPose(const TFrame& pose);
