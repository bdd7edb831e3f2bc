/*
 * Carries out an export plan from the first temporary file to the final move. Each destination
 * gets its temporary file before drawing starts. For each sheet the chosen encoder then draws the
 * frames and writes the PNG, calling back with frames for the previews and with a tick for
 * progress, and the sheet description it returns is the source of the atlas and the Godot
 * resource. Destinations change only in CommitAll, after the last sheet, so a cancel or an error
 * on the way leaves them alone.
 */
#include "render/export.h"

#include "errors/errors.h"
#include "os/save_file.h"
#include "raster/draw.h"
#include "render/atlas.h"
#include "render/export_plan.h"
#include "render/godot_frames.h"

namespace {
// The temporary files of an export, one per destination, made before anything is drawn so that
// a folder that cannot take them fails at once.
struct TExportFiles {
  std::vector<std::unique_ptr<TSaveFile>> files;
  std::string concerned;  // the file that a write failure is about

  void Add(const std::string& destination) {
    if (destination.empty()) return;
    concerned = destination;
    files.push_back(std::make_unique<TSaveFile>(destination));
  }
  // Marks the destination as the concerned file before searching, so a failure in the search or in
  // the write that follows is reported under its name.
  TSaveFile& For(const std::string& destination) {
    concerned = destination;
    for (const auto& file : files) {
      if (file->Destination() == destination) return *file;
    }
    throw EWriteError("no temporary file was made for it");
  }
  void CommitAll() {
    std::vector<TSaveFile*> together;
    for (const auto& file : files) together.push_back(file.get());
    CommitTogether(together);
  }
};
}  // namespace

TExportResult WriteSheet(const TDocument& doc, const std::string& path,
                         const std::function<bool(int64_t done, int64_t total)>& progress) {
  const TExportPlan plan = PlanExport(doc, path);
  const TExportOptions& options = doc.options;
  const auto encode = options.layout == TSheetKind::Packed ? EncodePackedSheet : EncodeRowsSheet;

  // Counts over all sheets together, so progress climbs to plan.frames once rather than starting
  // again with each sheet.
  int64_t done = 0;
  auto onCell = [&] { return progress(++done, plan.frames); };
  TExportFiles files;
  files.concerned = path;
  TExportResult result{TExportOutcome::Written, {}};
  try {
    for (const TSheetPlan& sheet : plan.sheets) {
      for (const std::string* file : {&sheet.png, &sheet.atlas, &sheet.godot}) files.Add(*file);
      for (const std::string& preview : sheet.previews) files.Add(preview);
    }
    // Its own surface, which is gone once it returns.
    auto surface = CreateSurface(plan.drawing.drawn, plan.drawing.drawn);
    for (const TSheetPlan& sheet : plan.sheets) {
      TWrittenSheet written{sheet.png, sheet.atlas, sheet.godot, {}, 0, 0, 0, 0};
      // A preview takes its animation's frames as they are drawn, and is written once whole.
      TPreviewEncoder preview;
      int32_t added = 0;
      // One preview is open at a time, so the frames of an animation must arrive together and
      // complete before the next one's. For an animation of 3 frames the first call begins the
      // preview, and the third writes the file and resets both variables for the next.
      auto onFrame = [&](size_t anim, const TRgbaImage& frame) {
        if (added == 0) preview = BeginPreview(options.preview, frame.width, options.frameMs);
        AddPreviewFrame(preview, frame);
        if (++added < int32_t(sheet.anims[anim]->framelist.size())) return;
        files.For(sheet.previews[anim]).WriteAll(FinishPreview(preview));
        written.previews.push_back({sheet.previews[anim], added});
        preview = {};
        added = 0;
        // The encoder goes on with the PNG after this, so a later failure must not be blamed on
        // the preview.
        files.concerned = sheet.png;
      };
      const std::string& png = files.For(sheet.png).TempPath();
      const std::optional<TSheetInfo> info =
          encode(*surface, doc, plan.drawing, sheet, png,
                 options.preview == TPreviewKind::None ? TFrameSink() : onFrame, onCell);
      // No description means the export was cancelled. The empty result has the outcome Cancelled
      // and no sheets, even if earlier sheets were complete, since nothing has been committed yet.
      if (!info) return {};
      files.concerned = sheet.png;
      if (!sheet.atlas.empty()) files.For(sheet.atlas).WriteAll(AtlasJson(*info));
      if (!sheet.godot.empty()) files.For(sheet.godot).WriteAll(GodotSpriteFrames(*info));
      written.width = info->width;
      written.height = info->height;
      written.animations = int32_t(sheet.anims.size());
      written.frameSide = info->frameSide;
      result.sheets.push_back(std::move(written));
    }
    files.concerned = path;
    files.CommitAll();
  } catch (const EWriteError& e) {
    // A path carried by the error itself comes first, because the joint commit handles many files
    // while concerned names only one.
    throw EMessage("Cannot write file '" + (e.path.empty() ? files.concerned : e.path) +
                   "': " + e.what());
  }
  return result;
}
