// Animated GIF previews with giflib: every frame as GifShownColours (codecs/gif_quantize.h)
// gives it, stored as the smallest rectangle that changed from the picture before, with the
// unchanged pixels inside it clear, a global palette for the frames whose colours it holds
// and a palette of their own for the rest, each image kept or cleared away after it as the
// next frame needs, and the NETSCAPE2.0 extension asking viewers to loop forever. Every frame
// stays an image of its own, even when it changes nothing. Left out: dithering.
//
// Frames are given one at a time. The palettes depend on every frame's colours, so each frame
// is held until the end, but only what a GIF shows of it: within the rectangle of its opaque
// pixels, each pixel's number in the frame's colour list, in as few bytes as that list needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/gif_quantize.h"
#include "raster/image.h"

// A frame as the GIF needs it.
struct TGifHeldFrame {
  int32_t left = 0;        // pixels: the box of the frame's shown pixels (alpha 128 and above)
  int32_t top = 0;         // pixels
  int32_t width = 0;       // pixels; 0 when the frame shows nothing
  int32_t height = 0;      // pixels
  int32_t indexBytes = 1;  // bytes of each index: 1, 2 or 4
  std::vector<uint8_t> indices;  // width x height indices, little-endian: 0 for a clear pixel,
                                 // i for colour i - 1 of the frame's histogram
};

// An animation being encoded: BeginAnimatedGif, AddGifFrame per frame, FinishAnimatedGif.
struct TGifAnimation {
  int32_t width = 0;                      // pixels, of every frame
  int32_t height = 0;                     // pixels
  int32_t frameMs = 0;                    // milliseconds each frame shows
  std::vector<TGifHistogram> histograms;  // one per frame added
  std::vector<TGifHeldFrame> frames;      // one per frame added
};

// Starts an animation of frames of width x height pixels, each shown frameMs milliseconds:
// rounded to hundredths of a second and never below 2 (viewers play shorter delays slowly),
// nor above 65535. Raises std::invalid_argument when a side or frameMs is not positive, and
// EWriteError (errors/errors.h) when the frames are larger than GIF allows (65535 pixels
// a side).
TGifAnimation BeginAnimatedGif(int32_t width, int32_t height, int32_t frameMs);

// Adds the next frame, which must be the animation's size (otherwise std::invalid_argument).
void AddGifFrame(TGifAnimation& gif, const TRgbaImage& frame);

// The whole GIF file of the frames added, which must be at least one (otherwise
// std::invalid_argument). Raises EWriteError when the library fails. The frames are spent.
std::vector<uint8_t> FinishAnimatedGif(TGifAnimation& gif);

// The whole GIF file for frames, in play order, each shown frameMs milliseconds: Begin, Add
// and Finish above, with their refusals.
std::vector<uint8_t> EncodeAnimatedGif(const std::vector<TRgbaImage>& frames, int32_t frameMs);

// EncodeAnimatedGif written to path (created or truncated). Raises EWriteError with the
// reason; a failed write leaves no file behind.
void WriteAnimatedGif(const std::string& path, const std::vector<TRgbaImage>& frames,
                      int32_t frameMs);
