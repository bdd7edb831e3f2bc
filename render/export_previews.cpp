// Animated previews: one looping file per animation, from the frames the sheet was made of.
#include "platform/gif_writer.h"
#include "platform/webp_writer.h"
#include "render/export_plan.h"

std::string EncodePreview(TPreviewKind kind, const std::vector<TRgbaImage>& frames,
                          int32_t frameMs) {
  const std::vector<uint8_t> bytes = kind == TPreviewKind::Gif
                                         ? EncodeAnimatedGif(frames, frameMs)
                                         : EncodeAnimatedWebp(frames, frameMs);
  return std::string(bytes.begin(), bytes.end());
}
