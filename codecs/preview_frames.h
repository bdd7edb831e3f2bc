// What both animated-preview encoders (codecs/gif_writer.h, codecs/webp_writer.h) take:
// frames of one size, given one at a time, each lasting the same positive time.
#pragma once

#include <cstdint>

#include "raster/image.h"

// Raises std::invalid_argument ("ENCODER: frameMs must be > 0", "ENCODER: frames of different
// or broken sizes") when frameMs or a side is not positive, and EWriteError
// (errors/errors.h) with tooLarge when a side is above maxSide.
void CheckPreviewStart(const char* encoder, int32_t width, int32_t height, int32_t frameMs,
                       int32_t maxSide, const char* tooLarge);

// Raises std::invalid_argument ("ENCODER: frames of different or broken sizes") unless frame
// is width x height with its pixels all there.
void CheckPreviewFrame(const char* encoder, const TRgbaImage& frame, int32_t width, int32_t height);

// Raises std::invalid_argument ("ENCODER: no frames") when an animation ends with none.
void CheckPreviewHasFrames(const char* encoder, size_t frames);
