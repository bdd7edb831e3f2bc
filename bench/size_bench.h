// File sizes against the tools a game developer would otherwise run on our output, on the very
// same pixels: optipng on the sample sheets, ImageMagick's layer optimisation and gifsicle on a
// GIF preview, img2webp on a WebP preview, and MaxRects with a width search on the packed
// sheets' rectangles. The tools run as child processes; a missing one leaves its line pending.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TSizeLine {
  std::string label;            // "png-size/optipng"
  std::optional<double> value;  // ours / the peer's; nothing when the peer could not run
  std::optional<double> goal;   // at most; none for a figure shown for reference (occupancy)
};

// Exports the samples to a scratch folder and measures them; takes some seconds.
std::vector<TSizeLine> MeasureSizes();

// The sample character's scene and textures against the rows sheets its five outfits need
// (bench/scene_bench.cpp); nothing when they could not be written.
std::optional<double> SceneAgainstSheetBytes();
