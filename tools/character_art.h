// The default look: a person in light, nearly neutral colours, so that tints show, with
// several clothing and hair variants per body part.
#pragma once

#include <vector>

#include "raster/image.h"
#include "tools/parts.h"

// The cells of the part's strip, left to right.
std::vector<TRgbaImage> DrawCharacterCells(const TPartSize& part);
