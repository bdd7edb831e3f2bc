// Animated GIF previews with giflib: every frame full size with a palette of its own from a
// median-cut quantizer (exact when the frame has at most 255 colours), index 0 reserved for
// transparency where alpha is below 128, each frame cleared away before the next (disposal
// "restore to background") so that transparent areas never show earlier frames, and the
// NETSCAPE2.0 extension asking viewers to loop forever. Left out: dithering, and a palette
// shared by all frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image.h"

// The whole GIF file for frames, in play order, each shown frameMs milliseconds: rounded to
// hundredths of a second and never below 2 (viewers play shorter delays slowly), nor above
// 65535. The frames must be non-empty, all of one size, and frameMs positive (otherwise
// std::invalid_argument). Raises EWriteError (platform/png_writer.h) when the frames are
// larger than GIF allows (65535 pixels a side) or the library fails.
std::vector<uint8_t> EncodeAnimatedGif(const std::vector<TRgbaImage>& frames, int32_t frameMs);

// EncodeAnimatedGif written to path (created or truncated). Raises EWriteError with the
// reason; a failed write leaves no file behind.
void WriteAnimatedGif(const std::string& path, const std::vector<TRgbaImage>& frames,
                      int32_t frameMs);
