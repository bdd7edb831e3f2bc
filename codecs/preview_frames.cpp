/*
 * Guards an animated encoder at its start, at each frame and at its end; nothing is kept between
 * the calls, so the caller passes in the size and frame count it holds.
 */
#include "codecs/preview_frames.h"

#include <stdexcept>
#include <string>

#include "errors/errors.h"

void CheckPreviewStart(const char* encoder, int32_t width, int32_t height, int32_t frameMs,
                       int32_t maxSide, const char* tooLarge) {
  if (frameMs <= 0) throw std::invalid_argument(std::string(encoder) + ": frameMs must be > 0");
  if (width <= 0 || height <= 0)
    throw std::invalid_argument(std::string(encoder) + ": frames of different or broken sizes");
  if (width > maxSide || height > maxSide) throw EWriteError(tooLarge);
}

void CheckPreviewFrame(const char* encoder, const TRgbaImage& frame, int32_t width,
                       int32_t height) {
  // Matching sides alone don't prove the pixels are there: a 2 x 3 frame must also hold 24 bytes.
  if (frame.width != width || frame.height != height ||
      frame.pixels.size() != size_t(width) * size_t(height) * 4)
    throw std::invalid_argument(std::string(encoder) + ": frames of different or broken sizes");
}

void CheckPreviewHasFrames(const char* encoder, size_t frames) {
  if (frames == 0) throw std::invalid_argument(std::string(encoder) + ": no frames");
}
