// The packed layout: every frame drawn, trimmed and stored once, then packed into one sheet.
#include "platform/files.h"
#include "platform/png_writer.h"
#include "render/export_plan.h"
#include "render/packed_sheet.h"

std::optional<TSheetInfo> EncodePackedSheet(const TDocument& doc, const TFrameDrawing& drawing,
                                            const TSheetPlan& plan, const std::string& file,
                                            const TFrameSink& onFrame,
                                            const std::function<bool()>& onCell) {
  const TExportOptions& options = doc.options;
  TFrameStore store = NewFrameStore(drawing.side, options.padding, options.maxSize);
  const std::array<uint8_t, 4> background = BackgroundPixel(options);
  for (size_t i = 0; i < plan.anims.size(); ++i) {
    if (!plan.anims[i]) continue;
    for (const auto& frame : plan.anims[i]->framelist) {
      const TRgbaImage image = RenderFrame(doc, frame.get(), drawing, options);
      AddFrame(store, int32_t(i), image, background);
      if (onFrame) onFrame(i, image);
      if (!onCell()) return std::nullopt;
    }
  }
  TPackedSheet sheet = PackFrames(store, plan.names, options.frameMs);
  store = {};  // the trimmed frames are in the sheet now
  sheet.info.image = LastPathComponent(plan.png);
  const TRgbaImage& pixels = sheet.pixels;
  TPngWriter writer(file, uint32_t(pixels.width), uint32_t(pixels.height),
                    options.png == TPngSize::Small ? TPngEffort::Smallest : TPngEffort::Normal);
  const size_t rowBytes = size_t(pixels.width) * 4;
  for (int32_t y = 0; y < pixels.height; ++y) writer.WriteRow(&pixels.pixels[size_t(y) * rowBytes]);
  writer.Finish();
  return std::move(sheet.info);
}
