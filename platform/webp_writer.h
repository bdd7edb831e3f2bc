// Animated WebP previews with libwebp's animation encoder: lossless, millisecond durations,
// one WebP frame per frame (a frame that changes nothing included), and a loop forever. Every
// frame decodes to the given pixels exactly, except that a fully transparent pixel may come
// back with other RGB, still with alpha 0. Left out: lossy compression.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image.h"

// The whole WebP file for frames, in play order, each shown frameMs milliseconds. The
// frames must be non-empty, all of one size, and frameMs positive (otherwise
// std::invalid_argument). A single frame may come out as a still WebP (the encoder's choice
// when that is smaller). Raises EWriteError (platform/png_writer.h) when the frames are
// larger than WebP allows (16383 pixels a side), the animation is longer than WebP can time,
// or the library fails.
std::vector<uint8_t> EncodeAnimatedWebp(const std::vector<TRgbaImage>& frames, int32_t frameMs);

// EncodeAnimatedWebp written to path (created or truncated). Raises EWriteError with the
// reason; a failed write leaves no file behind.
void WriteAnimatedWebp(const std::string& path, const std::vector<TRgbaImage>& frames,
                       int32_t frameMs);
