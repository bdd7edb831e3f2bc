// The sample character's body parts: the size of one cell of each strip. A cell is drawn
// along its bone scaled by bone length / cell width, so the skeleton takes its bone lengths
// from these widths and every cell is drawn at its own size in the rest pose.
#pragma once

#include <cstdint>

#include "tools/raster.h"

constexpr int32_t kSampleSetSize = 240;  // pixels per cell unit of the joint positions

struct TPartSize {
  const char* name;
  int32_t length;     // pixels along the bone: the cell width
  int32_t thickness;  // pixels across the bone: the cell height
  EBoneDir dir;       // where the bone points when the character stands facing right
};

constexpr TPartSize kHead = {"head", 48, 48, EBoneDir::kUp};
constexpr TPartSize kTorso = {"torso", 55, 34, EBoneDir::kUp};
constexpr TPartSize kUpperArm = {"upperarm", 36, 18, EBoneDir::kDown};
constexpr TPartSize kLowerArm = {"lowerarm", 34, 16, EBoneDir::kDown};
constexpr TPartSize kHand = {"hand", 14, 16, EBoneDir::kDown};
constexpr TPartSize kUpperLeg = {"upperleg", 46, 26, EBoneDir::kDown};
constexpr TPartSize kLowerLeg = {"lowerleg", 46, 22, EBoneDir::kDown};
constexpr TPartSize kFoot = {"foot", 24, 20, EBoneDir::kRight};

constexpr TPartSize kParts[] = {kHead, kTorso,    kUpperArm, kLowerArm,
                                kHand, kUpperLeg, kLowerLeg, kFoot};

// Bone length in cell units.
constexpr float BoneLength(const TPartSize& part) {
  return float(part.length) / float(kSampleSetSize);
}
