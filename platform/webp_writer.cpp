// WebP encoding with WebPAnimEncoder (libwebpmux), into memory; the file is written in one
// go afterwards so that a failure leaves no half-written file.
#include "platform/webp_writer.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <climits>
#include <stdexcept>

#include "platform/files.h"
#include "platform/png_writer.h"

namespace {
void CheckFrames(const std::vector<TRgbaImage>& frames, int32_t frameMs) {
  if (frames.empty()) throw std::invalid_argument("EncodeAnimatedWebp: no frames");
  if (frameMs <= 0) throw std::invalid_argument("EncodeAnimatedWebp: frameMs must be > 0");
  for (const TRgbaImage& frame : frames)
    if (frame.width != frames[0].width || frame.height != frames[0].height || frame.width <= 0 ||
        frame.height <= 0 || frame.pixels.size() != size_t(frame.width) * size_t(frame.height) * 4)
      throw std::invalid_argument("EncodeAnimatedWebp: frames of different or broken sizes");
  if (frames[0].width > WEBP_MAX_DIMENSION || frames[0].height > WEBP_MAX_DIMENSION)
    throw EWriteError("A WebP image can be at most 16383 x 16383 pixels");
  // Timestamps are ints of milliseconds; the file itself holds 24-bit durations.
  if (int64_t(frames.size()) * frameMs > INT_MAX || frameMs > 0xFFFFFF)
    throw EWriteError("The animation is too long for a WebP file");
}

// The encoder and its output, released on every path.
struct TWebpOut {
  WebPAnimEncoder* encoder = nullptr;
  WebPPicture picture;
  WebPData data;
  TWebpOut() {
    WebPPictureInit(&picture);
    WebPDataInit(&data);
  }
  ~TWebpOut() {
    WebPPictureFree(&picture);
    WebPDataClear(&data);
    if (encoder) WebPAnimEncoderDelete(encoder);
  }
  TWebpOut(const TWebpOut&) = delete;
  TWebpOut& operator=(const TWebpOut&) = delete;
  [[noreturn]] void Fail() const {
    const char* reason = encoder ? WebPAnimEncoderGetError(encoder) : nullptr;
    throw EWriteError(reason && *reason ? reason : "WebP encoding failed");
  }
};
}  // namespace

std::vector<uint8_t> EncodeAnimatedWebp(const std::vector<TRgbaImage>& frames, int32_t frameMs) {
  CheckFrames(frames, frameMs);
  const int width = frames[0].width, height = frames[0].height;
  TWebpOut out;
  WebPAnimEncoderOptions options;
  WebPConfig config;
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config))
    throw EWriteError("The WebP library does not match the one the program was built with");
  options.anim_params.loop_count = 0;  // forever
  options.anim_params.bgcolor = 0;     // transparent (ARGB)
  config.lossless = 1;
  config.exact = 1;  // keep the RGB under transparent pixels: no change the caller did not make
  if (!WebPValidateConfig(&config)) throw EWriteError("Invalid WebP settings");
  out.encoder = WebPAnimEncoderNew(width, height, &options);
  if (!out.encoder) out.Fail();
  int timestamp = 0;  // milliseconds
  for (const TRgbaImage& frame : frames) {
    out.picture.use_argb = 1;
    out.picture.width = width;
    out.picture.height = height;
    if (!WebPPictureImportRGBA(&out.picture, frame.pixels.data(), width * 4))
      throw EWriteError("Out of memory");
    if (!WebPAnimEncoderAdd(out.encoder, &out.picture, timestamp, &config)) out.Fail();
    WebPPictureFree(&out.picture);
    timestamp += frameMs;
  }
  // A last call without a frame gives the last frame its duration.
  if (!WebPAnimEncoderAdd(out.encoder, nullptr, timestamp, nullptr) ||
      !WebPAnimEncoderAssemble(out.encoder, &out.data))
    out.Fail();
  return std::vector<uint8_t>(out.data.bytes, out.data.bytes + out.data.size);
}

void WriteAnimatedWebp(const std::string& path, const std::vector<TRgbaImage>& frames,
                       int32_t frameMs) {
  WriteWholeFile(path, EncodeAnimatedWebp(frames, frameMs));
}
