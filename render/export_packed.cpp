// The packed layout: every frame drawn, trimmed and stored once, then packed into one sheet.
#include "codecs/png_writer.h"
#include "model/text.h"
#include "os/files.h"
#include "render/export_limits.h"
#include "render/export_plan.h"
#include "render/packed_sheet.h"

namespace {
// What the packing's refusal says here, where the sheet is known: which animation under split,
// and only the helps that could help.
std::string DoesNotFitText(const TSheetPlan& plan, const TExportOptions& options) {
  const std::string max = IntToText(options.maxSize);
  std::vector<std::string> helps = {"a smaller frame size"};
  if (!options.split && plan.anims.size() > 1) helps.push_back("one sheet per animation");
  if (options.maxSize < kMaxSheetSide) helps.push_back("a larger max size");
  std::string help = "A" + helps[0].substr(1);
  for (size_t i = 1; i < helps.size(); ++i) {
    help += (i + 1 == helps.size() ? " or " : ", ") + helps[i];
  }
  return std::string("The frames") + (options.split ? " of '" + plan.names[0] + "'" : "") +
         " do not fit one sheet of " + max + " x " + max + " pixels. " + help + " would help.";
}
}  // namespace

std::optional<TSheetInfo> EncodePackedSheet(TSurface& surface, const TDocument& doc,
                                            const TFrameDrawing& drawing, const TSheetPlan& plan,
                                            const std::string& file, const TFrameSink& onFrame,
                                            const std::function<bool()>& onCell) {
  const TExportOptions& options = doc.options;
  TFrameStore store = NewFrameStore(drawing.side, options.padding, options.maxSize);
  // Only fully clear pixels are trimmed: an engine draws nothing around a trimmed rectangle, so
  // frames over an opaque background are stored whole and every layout gives the same frames.
  const std::array<uint8_t, 4> background = {0, 0, 0, 0};
  for (size_t i = 0; i < plan.anims.size(); ++i) {
    if (!plan.anims[i]) continue;
    for (const auto& frame : plan.anims[i]->framelist) {
      const TRgbaImage image = RenderFrame(surface, doc, frame.get(), drawing, options);
      try {
        AddFrame(store, int32_t(i), image, background);
      } catch (const EMessage&) {
        throw EFramesDoNotFit(DoesNotFitText(plan, options));
      }
      if (onFrame) onFrame(i, image);
      if (!onCell()) return std::nullopt;
    }
  }
  TPackedPlan packed;
  try {
    packed = PlanPackedSheet(store, plan.names, options.frameMs);
  } catch (const EMessage&) {
    throw EFramesDoNotFit(DoesNotFitText(plan, options));
  }
  packed.info.image = LastPathComponent(plan.png);
  // Rows go to the PNG as they are made from the trimmed frames: the sheet is never whole.
  TPngWriter writer(file, uint32_t(packed.info.width), uint32_t(packed.info.height),
                    options.png == TPngSize::Small ? TPngEffort::Smallest : TPngEffort::Quick);
  ForEachPackedRow(store, packed, [&](const uint8_t* row) { writer.WriteRow(row); });
  writer.Finish();
  return std::move(packed.info);
}
