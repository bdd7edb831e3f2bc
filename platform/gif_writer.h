// Animated GIF previews with giflib: every frame as GifShownColours (platform/gif_quantize.h)
// gives it, stored as the smallest rectangle that changed from the picture before, with the
// unchanged pixels inside it clear, a global palette for the frames whose colours it holds
// and a palette of their own for the rest, each image kept or cleared away after it as the
// next frame needs, and the NETSCAPE2.0 extension asking viewers to loop forever. Every frame
// stays an image of its own, even when it changes nothing. Left out: dithering.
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
