// WebP encoding with WebPAnimEncoder (libwebpmux), into memory; the file is written in one
// go afterwards so that a failure leaves no half-written file.
#include "platform/webp_writer.h"

#include <webp/decode.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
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

// A clear w x h picture, lossless.
std::vector<uint8_t> ClearPicture(int w, int h) {
  const std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 0);
  uint8_t* bytes = nullptr;
  const size_t size = WebPEncodeLosslessRGBA(pixels.data(), w, h, w * 4, &bytes);
  if (size == 0) throw EWriteError("WebP encoding failed");
  std::vector<uint8_t> picture(bytes, bytes + size);
  WebPFree(bytes);
  return picture;
}

// The encoder folds a frame equal to the one before into that one's duration, and an animation
// of equal frames into a still picture. Every frame of the animation is a frame of the preview:
// each folded frame comes back as a clear picture over the same rectangle, blended over the
// canvas so that it changes nothing, and the last of them disposes as the folded frame did.
std::vector<uint8_t> UnfoldFrames(const WebPData& encoded, size_t count, int32_t frameMs) {
  struct TMuxes {
    WebPMux* in = nullptr;
    WebPMux* out = nullptr;
    WebPData data;
    TMuxes() { WebPDataInit(&data); }
    ~TMuxes() {
      WebPMuxDelete(in);
      WebPMuxDelete(out);
      WebPDataClear(&data);
    }
  } mux;
  mux.in = WebPMuxCreate(&encoded, 0);
  int frames = 0;
  if (!mux.in || WebPMuxNumChunks(mux.in, WEBP_CHUNK_ANMF, &frames) != WEBP_MUX_OK) {
    throw EWriteError("WebP encoding failed");
  }
  if (size_t(frames) == count) return {encoded.bytes, encoded.bytes + encoded.size};
  int width = 0, height = 0;
  mux.out = WebPMuxNew();
  if (!mux.out || WebPMuxGetCanvasSize(mux.in, &width, &height) != WEBP_MUX_OK ||
      WebPMuxSetCanvasSize(mux.out, width, height) != WEBP_MUX_OK) {
    throw EWriteError("WebP encoding failed");
  }
  const WebPMuxAnimParams params = {0, 0};  // transparent background, looping forever
  WebPMuxSetAnimationParams(mux.out, &params);
  size_t placed = 0;
  for (int i = 1; i <= std::max(frames, 1); ++i) {
    WebPMuxFrameInfo frame;
    if (WebPMuxGetFrame(mux.in, uint32_t(i), &frame) != WEBP_MUX_OK) {
      throw EWriteError("WebP encoding failed");
    }
    // A still picture stands for every frame.
    const size_t folded = frames == 0 ? count : size_t((frame.duration + frameMs / 2) / frameMs);
    const WebPMuxAnimDispose dispose = frame.dispose_method;
    int w = 0, h = 0;
    WebPGetInfo(frame.bitstream.bytes, frame.bitstream.size, &w, &h);
    const std::vector<uint8_t> clear = folded > 1 ? ClearPicture(w, h) : std::vector<uint8_t>{};
    for (size_t k = 0; k < std::max<size_t>(folded, 1) && placed < count; ++k, ++placed) {
      WebPMuxFrameInfo copy = frame;
      copy.id = WEBP_CHUNK_ANMF;
      copy.duration = frameMs;
      copy.dispose_method = k + 1 == folded ? dispose : WEBP_MUX_DISPOSE_NONE;
      if (k > 0) {
        copy.bitstream = {clear.data(), clear.size()};
        copy.blend_method = WEBP_MUX_BLEND;
      }
      if (WebPMuxPushFrame(mux.out, &copy, 1) != WEBP_MUX_OK) {
        WebPDataClear(&frame.bitstream);
        throw EWriteError("WebP encoding failed");
      }
    }
    WebPDataClear(&frame.bitstream);
  }
  if (WebPMuxAssemble(mux.out, &mux.data) != WEBP_MUX_OK) throw EWriteError("WebP encoding failed");
  return {mux.data.bytes, mux.data.bytes + mux.data.size};
}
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
  return UnfoldFrames(out.data, frames.size(), frameMs);
}

void WriteAnimatedWebp(const std::string& path, const std::vector<TRgbaImage>& frames,
                       int32_t frameMs) {
  WriteWholeFile(path, EncodeAnimatedWebp(frames, frameMs));
}
