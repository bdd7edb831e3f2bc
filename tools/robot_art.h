// The robot look: the same body parts in brushed metal with rivets and panels. The parts
// stored as JPEG are opaque plates that fill their whole cell.
#pragma once

#include <vector>

#include "raster/image.h"
#include "tools/parts.h"

std::vector<TRgbaImage> DrawRobotCells(const TPartSize& part);
