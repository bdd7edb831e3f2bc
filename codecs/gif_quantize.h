// Frames as a GIF shows them: pixels under half opacity clear, and at most 255 opaque colours
// a frame. A frame with no more keeps its own colours exactly. A frame with more shows every
// colour at its nearest entry (no dithering) of a palette the frames share, where that keeps
// every colour of the frame within 3 levels on each channel (or within its own cut's error,
// when that is larger); otherwise of a median cut of its own colours (each box's weighted
// mean). The shared palette is the fewest of the frames' colours that a greedy search finds
// keeping every colour within 3 levels, since fewer colours compress better; where that would
// take more than 255, a median cut of all the frames' colours together.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "raster/image.h"

constexpr uint32_t kGifClear = 0;            // a pixel the GIF shows clear
constexpr uint32_t kGifOpaque = 0xFF000000;  // or'ed with 0xRRGGBB for a shown colour

// How a frame's opaque colours show: 0xRRGGBB -> 0xRRGGBB.
using TGifColourMap = std::unordered_map<uint32_t, uint32_t>;

// A frame's distinct opaque colours (0xRRGGBB, pixels of alpha 128 and above) with their
// pixel counts, in the order they first appear.
struct TGifColour {
  uint32_t rgb = 0;
  uint64_t count = 0;
};
using TGifHistogram = std::vector<TGifColour>;

TGifHistogram GifHistogram(const TRgbaImage& frame);

// One map per frame, in order, from the frames' histograms.
std::vector<TGifColourMap> GifColourMaps(const std::vector<TGifHistogram>& histograms);

// GifColourMaps of the frames' GifHistogram.
std::vector<TGifColourMap> GifColourMaps(const std::vector<TRgbaImage>& frames);

// One value per pixel of frame, rows top to bottom: kGifClear, or kGifOpaque | 0xRRGGBB as
// map (the frame's own) shows it.
std::vector<uint32_t> GifShownColours(const TRgbaImage& frame, const TGifColourMap& map);
