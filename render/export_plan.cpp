#include "render/export_plan.h"

#include <algorithm>
#include <climits>

#include "errors/errors.h"
#include "model/text.h"
#include "render/atlas.h"
#include "render/export_files.h"
#include "render/export_limits.h"

int32_t FrameCount(const std::shared_ptr<TAnim>& anim) {
  return anim ? int32_t(anim->framelist.size()) : 0;
}

namespace {
std::string WithoutPngExtension(const std::string& path) {
  if (path.size() < 4) return path;
  std::string tail = path.substr(path.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return tail == ".png" ? path.substr(0, path.size() - 4) : path;
}

// An animation's name as part of a file name: a slash would put the file in another folder.
std::string FileNamePart(std::string name) {
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

const char* PreviewExtension(TPreviewKind kind) {
  return kind == TPreviewKind::Gif ? ".gif" : ".webp";
}

std::vector<TSheetPlan> PlanSheets(const std::vector<std::shared_ptr<TAnim>>& list,
                                   const std::string& path, const TExportOptions& options,
                                   int32_t side) {
  // An animation without frames has no place in any file: no row, no atlas entry, no Godot
  // animation, no sheet of its own and no preview.
  std::vector<std::shared_ptr<TAnim>> anims;
  for (const auto& anim : list) {
    if (FrameCount(anim) > 0) anims.push_back(anim);
  }
  // Names in files: distinct once slashes are gone.
  std::vector<std::string> fileNames, names;
  for (const auto& anim : anims) {
    names.push_back(anim ? anim->name : "");
    fileNames.push_back(FileNamePart(names.back()));
  }
  // Inside every file an animation keeps its name as the list shows it; only file names are
  // made safe.
  fileNames = DistinctNames(fileNames);
  names = DistinctNames(names);
  const std::string base = WithoutPngExtension(path);
  std::vector<std::string> previews(anims.size());
  for (size_t i = 0; i < anims.size(); ++i) {
    if (options.preview == TPreviewKind::None) continue;
    previews[i] = base + "-" + fileNames[i] + PreviewExtension(options.preview);
  }
  std::vector<TSheetPlan> plans;
  if (!options.split) {
    plans.push_back({anims, names, path, "", "", previews, {}});
  } else {
    for (size_t i = 0; i < anims.size(); ++i) {
      plans.push_back(
          {{anims[i]}, {names[i]}, base + "-" + fileNames[i] + ".png", "", "", {previews[i]}, {}});
    }
  }
  for (TSheetPlan& plan : plans) {
    plan.layout = LayOutSheet(plan.anims, side, options.padding);
    if (options.atlas) plan.atlas = AtlasPathFor(plan.png);
    if (options.godot) plan.godot = WithoutPngExtension(plan.png) + ".tres";
  }
  return plans;
}

// Refuses previews whose frames, held for one animation at a time, would not fit in memory.
void CheckPreviewsFitInMemory(const TDocument& doc, int32_t side) {
  if (doc.options.preview == TPreviewKind::None) return;
  constexpr int32_t kWebpSide = 16383;  // pixels: the most WebP holds on a side
  if (doc.options.preview == TPreviewKind::Webp && side > kWebpSide) {
    throw EMessage("Cannot make WebP previews of frames of " + IntToText(side) +
                   " pixels: WebP holds at most " + IntToText(kWebpSide) +
                   ". A smaller frame size would help.");
  }
  const int64_t frameBytes = int64_t(side) * side * 4, kMiB = int64_t(1) << 20;
  for (const auto& anim : doc.animations) {
    const int64_t frames = FrameCount(anim);
    if (frames * frameBytes <= kMaxPreviewBytes) continue;
    throw EMessage("Cannot make the animated previews: the " + std::to_string(frames) +
                   " frames of '" + anim->name + "' at " + IntToText(side) + " pixels would take " +
                   std::to_string((frames * frameBytes + kMiB - 1) / kMiB) + " MiB, more than " +
                   std::to_string(kMaxPreviewBytes >> 20) +
                   " MiB. A smaller frame size would help.");
  }
}

// Whether rows sheets of frames of side pixels, drawn on surfaces of drawn pixels, fit.
bool AllFit(const std::vector<TSheetPlan>& plans, int32_t side, int32_t drawn) {
  return std::all_of(plans.begin(), plans.end(), [&](const TSheetPlan& plan) {
    TSheetLayout layout = plan.layout;
    layout.cell = side;
    // The cell is checked first, which keeps the band's byte count far from overflowing.
    return drawn <= kMaxCellSide && side <= kMaxCellSide && layout.BandBytes() <= kMaxBandBytes &&
           layout.Width() <= INT32_MAX && layout.Height() <= INT32_MAX;
  });
}

std::string BeyondMemoryText(const std::string& at) {
  return "Cannot export at " + at +
         ": the sprite sheet cannot be made within memory (a cell may be at most " +
         IntToText(kMaxCellSide) + " pixels on a side and one row of cells at most " +
         IntToText(int32_t(kMaxBandBytes >> 20)) + " MiB).";
}

// Refuses, before any file is touched, rows sheets that cannot be made within memory.
void CheckRowsFitInMemory(const std::vector<TSheetPlan>& plans, const TDocument& doc,
                          const TFrameDrawing& drawing) {
  if (AllFit(plans, drawing.side, drawing.drawn)) return;
  if (doc.options.frameSize != 0) {
    throw EMessage(BeyondMemoryText("a frame size of " + IntToText(drawing.side) + " pixels") +
                   " A smaller frame size would help.");
  }
  const int32_t setSize = doc.imageset.size;
  int32_t largest = drawing.zoom - 1;
  while (largest >= 1 && !AllFit(plans, setSize * largest, setSize * largest)) --largest;
  throw EMessage(BeyondMemoryText("zoom " + IntToText(drawing.zoom)) +
                 (largest >= 1 ? " The largest zoom that fits is " + IntToText(largest) + "."
                               : " It does not fit even at zoom 1."));
}
}  // namespace

std::vector<std::string> ExportFilePaths(const std::vector<std::shared_ptr<TAnim>>& anims,
                                         const std::string& path, const TExportOptions& options) {
  std::vector<std::string> paths;
  for (const TSheetPlan& sheet : PlanSheets(anims, path, options, 1)) {
    for (const std::string* file : {&sheet.png, &sheet.atlas, &sheet.godot}) {
      if (!file->empty()) paths.push_back(*file);
    }
    for (const std::string& preview : sheet.previews) {
      if (!preview.empty()) paths.push_back(preview);
    }
  }
  return paths;
}

std::string AtlasPathFor(const std::string& png) {
  return WithoutPngExtension(png) + ".json";
}

TFrameDrawing FrameDrawingFor(const TDocument& doc) {
  const int32_t setSize = std::max(doc.imageset.size, 1);
  TFrameDrawing drawing;
  if (doc.options.frameSize <= 0) {
    drawing.zoom = std::clamp<int32_t>(doc.zoom, 1, 255);
    drawing.drawn = drawing.side = setSize * drawing.zoom;
    return drawing;
  }
  drawing.side = doc.options.frameSize;
  drawing.zoom = std::max((drawing.side + setSize - 1) / setSize, 1);
  drawing.drawn = setSize * drawing.zoom;
  return drawing;
}

void CheckPackedFrame(const TDocument& doc) {
  const TExportOptions& options = doc.options;
  if (options.layout != TSheetKind::Packed || doc.imageset.size <= 0) return;
  const int32_t side = FrameDrawingFor(doc).side;
  if (side < kMinFrameSide || side > kMaxFrameSide) {
    throw EMessage("The packed layout takes frames of " + IntToText(kMinFrameSide) + " to " +
                   IntToText(kMaxFrameSide) + " pixels, and these are " + IntToText(side) +
                   " (the image set's cell size x zoom). A frame size in the export options "
                   "would help.");
  }
  // A max size below the frame is no refusal by itself: trimmed frames may still fit, and the
  // packing says so once they are drawn.
}

std::string SheetSizeWarning(int64_t width, int64_t height) {
  constexpr int64_t kGpuSide = 8192;
  if (width <= kGpuSide && height <= kGpuSide) return "";
  return "Warning: the sheet is " + std::to_string(width) + " \u00d7 " + std::to_string(height) +
         " pixels; many GPUs load at most 8192 (phones 4096). The packed layout or one sheet "
         "per animation makes it smaller.";
}

TExportPlan PlanExport(const TDocument& doc, const std::string& path) {
  const TExportOptions& options = doc.options;
  CheckExportOptions(options);
  if (doc.imageset.size <= 0) throw EMessage("Nothing to export: the image set's cell size is 0.");
  TExportPlan plan;
  plan.drawing = FrameDrawingFor(doc);
  plan.sheets = PlanSheets(doc.animations, path, options, plan.drawing.side);
  for (const auto& anim : doc.animations) plan.frames += FrameCount(anim);
  if (plan.frames == 0) throw EMessage("Nothing to export: no animation in the list has a frame.");
  if (options.layout == TSheetKind::Packed) {
    CheckPackedFrame(doc);
  } else {
    CheckRowsFitInMemory(plan.sheets, doc, plan.drawing);
  }
  CheckPreviewsFitInMemory(doc, plan.drawing.side);
  return plan;
}
