// Synthetic content for the benchmarks, built in code: image strips, posed frames and
// whole animations. Seeded, so every run measures the same pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/records.h"

// A document whose image set has `parts` strips named "part00", "part01"... of one
// cellsize x cellsize cell each (opaque middle, soft transparent rim, so blending is
// exercised) and cells of setSize pixels, and whose look gives every part an arbitrary tint.
// No animations, zoom 1.
TDocument MakeBenchDocument(int32_t parts, int32_t cellsize, int32_t setSize);

// One frame: a root joint in the middle and `bones` joints, each hanging on an earlier joint
// at an arbitrary angle, a tenth to a quarter of the cell away, naming the parts in turn.
std::shared_ptr<TFrame> MakePoseFrame(int32_t bones, int32_t parts, uint32_t seed);

// An animation of `frames` frames of MakePoseFrame.
std::shared_ptr<TAnim> MakePoseAnim(const std::string& name, int32_t frames, int32_t bones,
                                    int32_t parts, uint32_t seed);

// A scratch folder that removes itself with everything in it.
struct TBenchDir {
  std::string path;
  TBenchDir();
  ~TBenchDir();
  TBenchDir(const TBenchDir&) = delete;
  TBenchDir& operator=(const TBenchDir&) = delete;
};
