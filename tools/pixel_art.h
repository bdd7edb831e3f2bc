// The pixel look: the same body parts as hand-placed pixels with one-pixel outlines, at a
// small cell size, so that zooming shows every pixel as a crisp square.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/image.h"
#include "tools/parts.h"

constexpr int32_t kPixelSetSize = 36;  // pixels per cell unit of the joint positions

// Each cell is about as many pixels long as its bone is at this set size, so that at Zoom 1
// one pixel of the artwork covers about one pixel of the picture.
constexpr TPartSize kPixelParts[] = {
    {"head", 7, 8, EBoneDir::kUp},       {"torso", 8, 8, EBoneDir::kUp},
    {"upperarm", 5, 3, EBoneDir::kDown}, {"lowerarm", 5, 3, EBoneDir::kDown},
    {"hand", 2, 3, EBoneDir::kDown},     {"upperleg", 7, 4, EBoneDir::kDown},
    {"lowerleg", 7, 4, EBoneDir::kDown}, {"foot", 3, 3, EBoneDir::kRight},
};

// The cells of the part's strip, left to right.
std::vector<TRgbaImage> DrawPixelCells(const TPartSize& part);
