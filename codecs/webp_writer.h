// Animated WebP previews with libwebp's animation encoder: lossless, millisecond durations,
// one WebP frame per frame (a frame that changes nothing included), and a loop forever. Every
// frame decodes to the given pixels exactly, except that a fully transparent pixel may come
// back with other RGB, still with alpha 0. Frames are given one at a time and not kept: the
// encoder holds a few pictures of the frame size whatever the animation's length. Left out:
// lossy compression.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "raster/image.h"

struct WebPAnimEncoder;
struct TWebpEncoderFree {
  void operator()(WebPAnimEncoder* encoder) const;
};

// An animation being encoded: BeginAnimatedWebp, AddWebpFrame per frame, FinishAnimatedWebp.
struct TWebpAnimation {
  int32_t width = 0;    // pixels, of every frame
  int32_t height = 0;   // pixels
  int32_t frameMs = 0;  // milliseconds each frame shows
  size_t frames = 0;    // added so far
  std::unique_ptr<WebPAnimEncoder, TWebpEncoderFree> encoder;
};

// Starts an animation of frames of width x height pixels, each shown frameMs milliseconds.
// Raises std::invalid_argument when a side or frameMs is not positive, EWriteError
// (errors/errors.h) when the frames would be larger than WebP allows (16383 pixels a
// side) or the library fails.
TWebpAnimation BeginAnimatedWebp(int32_t width, int32_t height, int32_t frameMs);

// Adds the next frame, which must be the animation's size (otherwise std::invalid_argument).
// Raises EWriteError when the animation grows longer than WebP can time or the library fails.
void AddWebpFrame(TWebpAnimation& webp, const TRgbaImage& frame);

// The whole WebP file of the frames added, which must be at least one (otherwise
// std::invalid_argument). A single frame may come out as a still WebP (the encoder's choice
// when that is smaller). Raises EWriteError when the library fails. The animation is spent.
std::vector<uint8_t> FinishAnimatedWebp(TWebpAnimation& webp);

// The whole WebP file for frames, in play order, each shown frameMs milliseconds: Begin, Add
// and Finish above, with their refusals.
std::vector<uint8_t> EncodeAnimatedWebp(const std::vector<TRgbaImage>& frames, int32_t frameMs);

// EncodeAnimatedWebp written to path (created or truncated). Raises EWriteError with the
// reason; a failed write leaves no file behind.
void WriteAnimatedWebp(const std::string& path, const std::vector<TRgbaImage>& frames,
                       int32_t frameMs);
