// WebP encoding with WebPAnimEncoder (libwebpmux), into memory; the file is written in one
// go afterwards so that a failure leaves no half-written file.
#include "codecs/webp_writer.h"

#include <webp/decode.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

#include "codecs/preview_frames.h"
#include "errors/errors.h"
#include "os/files.h"

namespace {
// Loop forever over a clear background (ARGB).
constexpr WebPMuxAnimParams kAnimation{0, 0};

// A picture's pixels, released on every path.
struct TPicture {
  WebPPicture picture;
  TPicture() { WebPPictureInit(&picture); }
  ~TPicture() { WebPPictureFree(&picture); }
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
};

[[noreturn]] void Fail(WebPAnimEncoder* encoder) {
  const char* reason = encoder ? WebPAnimEncoderGetError(encoder) : nullptr;
  throw EWriteError(reason && *reason ? reason : "WebP encoding failed");
}

constexpr const char* kEncoder = "EncodeAnimatedWebp";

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

void TWebpEncoderFree::operator()(WebPAnimEncoder* encoder) const {
  WebPAnimEncoderDelete(encoder);
}

TWebpAnimation BeginAnimatedWebp(int32_t width, int32_t height, int32_t frameMs) {
  CheckPreviewStart(kEncoder, width, height, frameMs, WEBP_MAX_DIMENSION,
                    "A WebP image can be at most 16383 x 16383 pixels");
  // The file holds 24-bit durations.
  if (frameMs > 0xFFFFFF) throw EWriteError("The animation is too long for a WebP file");
  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options))
    throw EWriteError("The WebP library does not match the one the program was built with");
  options.anim_params = kAnimation;
  TWebpAnimation webp;
  webp.width = width;
  webp.height = height;
  webp.frameMs = frameMs;
  webp.encoder.reset(WebPAnimEncoderNew(width, height, &options));
  if (!webp.encoder) Fail(nullptr);
  return webp;
}

void AddWebpFrame(TWebpAnimation& webp, const TRgbaImage& frame) {
  CheckPreviewFrame(kEncoder, frame, webp.width, webp.height);
  if (!webp.encoder) throw std::invalid_argument("AddWebpFrame: the animation is finished");
  // Timestamps are ints of milliseconds, the last one after the last frame.
  if (int64_t(webp.frames + 1) * webp.frameMs > INT_MAX)
    throw EWriteError("The animation is too long for a WebP file");
  WebPConfig config;
  if (!WebPConfigInit(&config))
    throw EWriteError("The WebP library does not match the one the program was built with");
  config.lossless = 1;
  // Fully transparent pixels may take whatever RGB compresses best; nothing shows them. At the
  // encoder's default effort (method 4) a higher one costs many times the time for under 2%.
  config.exact = 0;
  if (!WebPValidateConfig(&config)) throw EWriteError("Invalid WebP settings");
  TPicture in;
  in.picture.use_argb = 1;
  in.picture.width = webp.width;
  in.picture.height = webp.height;
  if (!WebPPictureImportRGBA(&in.picture, frame.pixels.data(), webp.width * 4))
    throw EWriteError("Out of memory");
  const int timestamp = int(int64_t(webp.frames) * webp.frameMs);
  if (!WebPAnimEncoderAdd(webp.encoder.get(), &in.picture, timestamp, &config))
    Fail(webp.encoder.get());
  ++webp.frames;
}

std::vector<uint8_t> FinishAnimatedWebp(TWebpAnimation& webp) {
  CheckPreviewHasFrames(kEncoder, webp.frames);
  if (!webp.encoder) throw std::invalid_argument("FinishAnimatedWebp: the animation is finished");
  const std::unique_ptr<WebPAnimEncoder, TWebpEncoderFree> encoder = std::move(webp.encoder);
  WebPData data;
  WebPDataInit(&data);
  const std::unique_ptr<WebPData, void (*)(WebPData*)> keepData(&data, WebPDataClear);
  // A last call without a frame gives the last frame its duration.
  const int timestamp = int(int64_t(webp.frames) * webp.frameMs);
  if (!WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr) ||
      !WebPAnimEncoderAssemble(encoder.get(), &data))
    Fail(encoder.get());
  return EveryFrameKept(data, webp.frames, webp.frameMs, webp.width, webp.height);
}

std::vector<uint8_t> EncodeAnimatedWebp(const std::vector<TRgbaImage>& frames, int32_t frameMs) {
  CheckPreviewHasFrames(kEncoder, frames.size());
  TWebpAnimation webp = BeginAnimatedWebp(frames[0].width, frames[0].height, frameMs);
  for (const TRgbaImage& frame : frames) AddWebpFrame(webp, frame);
  return FinishAnimatedWebp(webp);
}

void WriteAnimatedWebp(const std::string& path, const std::vector<TRgbaImage>& frames,
                       int32_t frameMs) {
  WriteWholeFile(path, EncodeAnimatedWebp(frames, frameMs));
}
