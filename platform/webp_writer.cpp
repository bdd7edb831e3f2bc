// WebP encoding with WebPAnimEncoder (libwebpmux), into memory; the file is written in one
// go afterwards so that a failure leaves no half-written file.
#include "platform/webp_writer.h"

#include <webp/decode.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

#include "platform/files.h"
#include "platform/png_writer.h"

namespace {
// Loop forever over a clear background (ARGB).
constexpr WebPMuxAnimParams kAnimation{0, 0};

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
// Frees a mux and the bytes it made on every path.
struct TMux {
  WebPMux* mux = nullptr;
  ~TMux() { WebPMuxDelete(mux); }
  void Check(WebPMuxError error) const {
    if (error != WEBP_MUX_OK) throw EWriteError("WebP encoding failed");
  }
};

// The encoder folds a frame that changes nothing into the one before (a longer duration), and
// makes a still picture of an animation that never changes. Players and engines count frames,
// so every folded frame comes back as a one-pixel image that blends a clear pixel: it shows
// exactly what was there. The folded frame's own disposal moves to the last of its copies, a
// clear image over the same rectangle, so that what follows starts from the same picture.
std::vector<uint8_t> EveryFrameKept(const WebPData& assembled, size_t count, int32_t frameMs,
                                    int width, int height) {
  TMux in, out;
  in.mux = WebPMuxCreate(&assembled, 0);
  if (!in.mux) throw EWriteError("WebP encoding failed");
  int stored = 0;
  in.Check(WebPMuxNumChunks(in.mux, WEBP_CHUNK_ANMF, &stored));
  if (size_t(stored) == count || (count == 1 && stored == 0))
    return std::vector<uint8_t>(assembled.bytes, assembled.bytes + assembled.size);
  uint8_t* clear = nullptr;
  const uint8_t clearPixel[4] = {0, 0, 0, 0};
  const size_t clearSize = WebPEncodeLosslessRGBA(clearPixel, 1, 1, 4, &clear);
  const std::unique_ptr<uint8_t, void (*)(void*)> keepClear(clear, WebPFree);
  if (clearSize == 0) throw EWriteError("Out of memory");
  out.mux = WebPMuxNew();
  if (!out.mux) throw EWriteError("Out of memory");
  out.Check(WebPMuxSetCanvasSize(out.mux, width, height));
  out.Check(WebPMuxSetAnimationParams(out.mux, &kAnimation));
  const WebPMuxFrameInfo nothing{
      {clear, clearSize}, 0,  0, frameMs, WEBP_CHUNK_ANMF, WEBP_MUX_DISPOSE_NONE,
      WEBP_MUX_BLEND,     {0}};
  size_t pushed = 0;
  for (int i = 1; i <= std::max(stored, 1); ++i) {
    WebPMuxFrameInfo frame;
    in.Check(WebPMuxGetFrame(in.mux, i, &frame));
    // A still picture stands for every frame; otherwise the duration says how many.
    const size_t shows = stored == 0 ? count : size_t(std::max(1, frame.duration / frameMs));
    const WebPMuxAnimDispose dispose = frame.dispose_method;
    int w = width, h = height;
    WebPGetInfo(frame.bitstream.bytes, frame.bitstream.size, &w, &h);
    frame.duration = frameMs;
    frame.id = WEBP_CHUNK_ANMF;
    if (shows > 1) frame.dispose_method = WEBP_MUX_DISPOSE_NONE;
    const WebPMuxError pushedFrame = WebPMuxPushFrame(out.mux, &frame, 1);
    WebPDataClear(&frame.bitstream);
    out.Check(pushedFrame);
    for (size_t k = 1; k < shows; ++k) {
      if (k + 1 < shows || dispose == WEBP_MUX_DISPOSE_NONE) {
        out.Check(WebPMuxPushFrame(out.mux, &nothing, 1));
        continue;
      }
      const std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 0);
      uint8_t* area = nullptr;
      const size_t areaSize = WebPEncodeLosslessRGBA(pixels.data(), w, h, w * 4, &area);
      const std::unique_ptr<uint8_t, void (*)(void*)> keepArea(area, WebPFree);
      if (areaSize == 0) throw EWriteError("Out of memory");
      WebPMuxFrameInfo last = nothing;
      last.bitstream = {area, areaSize};
      last.x_offset = frame.x_offset;
      last.y_offset = frame.y_offset;
      last.dispose_method = dispose;
      out.Check(WebPMuxPushFrame(out.mux, &last, 1));
    }
    pushed += shows;
  }
  if (pushed != count) throw EWriteError("WebP encoding failed");
  WebPData data;
  WebPDataInit(&data);
  out.Check(WebPMuxAssemble(out.mux, &data));
  std::vector<uint8_t> bytes(data.bytes, data.bytes + data.size);
  WebPDataClear(&data);
  return bytes;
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
  options.anim_params = kAnimation;
  config.lossless = 1;
  // Fully transparent pixels may take whatever RGB compresses best; nothing shows them. At the
  // encoder's default effort (method 4) a higher one costs many times the time for under 2%.
  config.exact = 0;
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
  return EveryFrameKept(out.data, frames.size(), frameMs, width, height);
}

void WriteAnimatedWebp(const std::string& path, const std::vector<TRgbaImage>& frames,
                       int32_t frameMs) {
  WriteWholeFile(path, EncodeAnimatedWebp(frames, frameMs));
}
