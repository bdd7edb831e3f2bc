// Animated previews: one looping file per animation, its frames given to the encoder as they
// are drawn.
#include "codecs/gif_writer.h"
#include "codecs/webp_writer.h"
#include "render/export_plan.h"

// Begins only the encoder that kind names; the other member stays as default-constructed, and the
// stored kind steers the later calls to the right one. Every kind but Gif takes the WebP branch,
// so the caller has to leave out None beforehand.
TPreviewEncoder BeginPreview(TPreviewKind kind, int32_t side, int32_t frameMs) {
  TPreviewEncoder encoder;
  encoder.kind = kind;
  if (kind == TPreviewKind::Gif) {
    encoder.gif = BeginAnimatedGif(side, side, frameMs);
  } else {
    encoder.webp = BeginAnimatedWebp(side, side, frameMs);
  }
  return encoder;
}

void AddPreviewFrame(TPreviewEncoder& encoder, const TRgbaImage& frame) {
  encoder.kind == TPreviewKind::Gif ? AddGifFrame(encoder.gif, frame)
                                    : AddWebpFrame(encoder.webp, frame);
}

// Copies the encoder's bytes unchanged into a string, which here holds binary data, zero bytes
// included.
std::string FinishPreview(TPreviewEncoder& encoder) {
  const std::vector<uint8_t> bytes = encoder.kind == TPreviewKind::Gif
                                         ? FinishAnimatedGif(encoder.gif)
                                         : FinishAnimatedWebp(encoder.webp);
  return std::string(bytes.begin(), bytes.end());
}
