// How a drawing template was made, carried in the name of its skeleton guide layer:
//   skeleton (scale 2, cell size 36, pose tpose:0)
// A layer's name is the one place that paint programs keep when they save a drawing again:
// Krita and MyPaint write stack.xml afresh and drop attributes they do not know, but both keep
// every layer's name, and the guide layer is locked, so it is not painted over or renamed by
// accident. An import reads the scale, the cell size and the pose from it, so that it needs
// no questions; a guide named only "skeleton" (older templates) carries nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "codecs/ora.h"

struct TDrawingOrigin {
  std::string pose = "tpose";  // the animation file in animations/ holding the pose
  int32_t frame = 0;           // the pose's frame in it, 0..65535
  int32_t scale = 1;           // K: drawing pixels per set pixel, 1..8
  int32_t setsize = 1;         // S: the set's cell size, 1..255
  bool operator==(const TDrawingOrigin&) const = default;
};

// The guide layer's name for origin; plain "skeleton" when the pose's name has a control
// character (a layer name cannot hold one).
std::string GuideLayerName(const TDrawingOrigin& origin);

// Whether name is a guide layer's: "skeleton", or "skeleton (" and more.
bool IsGuideLayerName(const std::string& name);

// What a guide layer's name carries: nothing for a plain "skeleton". Raises EDrawingError
// naming the layer when it starts as a guide's name and does not read as one, holds a number
// out of range, or names a pose that is not one file name in animations/.
std::optional<TDrawingOrigin> ParseGuideLayerName(const std::string& name);

// Takes every guide layer outside any group out of drawing (they are no part's art) and
// answers what the topmost one that carries anything carries. Raises EDrawingError as
// ParseGuideLayerName does, and when two guides disagree.
std::optional<TDrawingOrigin> TakeGuide(TOraDrawing& drawing);
