#include "render/export.h"

#include <algorithm>
#include <climits>

#include "model/errors.h"
#include "model/text.h"
#include "platform/clear_transparent.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/png_writer.h"
#include "platform/save_file.h"
#include "render/atlas.h"
#include "render/canvas.h"

namespace {
// The export draws on a surface of its own, which is gone once it returns.
struct TTargetOnlyWhileExporting {
  ~TTargetOnlyWhileExporting() { SetTarget(nullptr); }
};

// One sheet to write: which animations, under which names, to which files.
struct TSheetPlan {
  std::vector<std::shared_ptr<TAnim>> anims;
  std::vector<std::string> names;  // distinct, one per animation
  std::string png;
  std::string atlas;  // empty when no atlas is written
  TSheetLayout layout;
};

int32_t FrameCount(const std::shared_ptr<TAnim>& anim) {
  return anim ? int32_t(anim->framelist.size()) : 0;
}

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

std::vector<TSheetPlan> PlanSheets(const std::vector<std::shared_ptr<TAnim>>& anims,
                                   const std::string& path, const TExportOptions& options,
                                   int32_t cell) {
  std::vector<std::string> names;
  for (const auto& anim : anims) {
    std::string name = anim ? anim->name : "";
    names.push_back(options.split ? FileNamePart(name) : name);
  }
  names = DistinctNames(names);
  std::vector<TSheetPlan> plans;
  if (!options.split) {
    plans.push_back({anims, names, path, "", {}});
  } else {
    const std::string base = WithoutPngExtension(path);
    for (size_t i = 0; i < anims.size(); ++i) {
      if (FrameCount(anims[i]) == 0) continue;  // a sheet without cells is no image
      plans.push_back({{anims[i]}, {names[i]}, base + "-" + names[i] + ".png", "", {}});
    }
  }
  for (TSheetPlan& plan : plans) {
    plan.layout = LayOutSheet(plan.anims, cell, options.padding);
    if (options.atlas) plan.atlas = AtlasPathFor(plan.png);
  }
  return plans;
}

bool Fits(TSheetLayout layout, int32_t cell) {
  layout.cell = cell;
  // The cell is checked first, which keeps the band's byte count far from overflowing.
  return cell <= kMaxCellSide && layout.BandBytes() <= kMaxBandBytes &&
         layout.Width() <= INT32_MAX && layout.Height() <= INT32_MAX;
}

bool AllFit(const std::vector<TSheetPlan>& plans, int32_t cell) {
  return std::all_of(plans.begin(), plans.end(),
                     [&](const TSheetPlan& plan) { return Fits(plan.layout, cell); });
}

// Refuses, before any file is touched, sheets that cannot be made within memory.
void CheckFitsInMemory(const std::vector<TSheetPlan>& plans, int32_t setSize, int32_t zoom) {
  if (AllFit(plans, setSize * zoom)) return;
  int32_t largest = zoom - 1;
  while (largest >= 1 && !AllFit(plans, setSize * largest)) --largest;
  std::string text = "Cannot export at zoom " + IntToText(zoom) +
                     ": the sprite sheet cannot be made within memory (a cell may be at most " +
                     IntToText(kMaxCellSide) + " pixels on a side and one row of cells at most " +
                     IntToText(int32_t(kMaxBandBytes >> 20)) + " MiB).";
  text += largest >= 1 ? " The largest zoom that fits is " + IntToText(largest) + "."
                       : " It does not fit even at zoom 1.";
  throw EMessage(text);
}

// Renders and encodes one sheet into file, a row of cells at a time. False when cancelled.
bool EncodeSheet(const TDocument& doc, const TSheetPlan& plan, const std::string& file,
                 const std::function<bool()>& onCell) {
  const TSheetLayout& layout = plan.layout;
  TPngWriter writer(file, uint32_t(layout.Width()), uint32_t(layout.Height()));
  const size_t rowBytes = size_t(layout.Width()) * 4;
  const std::vector<uint8_t> gap(rowBytes, 0);  // one transparent row of padding
  std::vector<uint8_t> band;
  for (int32_t y = 0; y < layout.padding; ++y) writer.WriteRow(gap.data());
  for (const auto& anim : plan.anims) {
    if (!RenderSheetRow(doc, anim, layout, doc.options, band, onCell)) return false;
    for (int32_t y = 0; y < layout.cell; ++y) writer.WriteRow(&band[size_t(y) * rowBytes]);
    for (int32_t y = 0; y < layout.padding; ++y) writer.WriteRow(gap.data());
  }
  writer.Finish();
  return true;
}

std::vector<TAtlasRow> AtlasRows(const TSheetPlan& plan) {
  std::vector<TAtlasRow> rows;
  for (size_t i = 0; i < plan.anims.size(); ++i)
    rows.push_back({plan.names[i], FrameCount(plan.anims[i])});
  return rows;
}
}  // namespace

std::string AtlasPathFor(const std::string& png) {
  return WithoutPngExtension(png) + ".json";
}

TSheetLayout LayOutSheet(const std::vector<std::shared_ptr<TAnim>>& anims, int32_t cell,
                         int32_t padding) {
  TSheetLayout layout;
  layout.cell = cell;
  layout.padding = padding;
  layout.rows = int32_t(anims.size());
  for (const auto& anim : anims) layout.columns = std::max(layout.columns, FrameCount(anim));
  return layout;
}

bool RenderSheetRow(const TDocument& doc, const std::shared_ptr<TAnim>& anim,
                    const TSheetLayout& layout, const TExportOptions& options,
                    std::vector<uint8_t>& band, const std::function<bool()>& onCell) {
  const int32_t c = layout.cell;
  const size_t rowBytes = size_t(layout.Width()) * 4;
  band.assign(rowBytes * size_t(c), 0);
  if (!anim) return true;
  const bool transparent = options.background == TBackground::Transparent;
  if (options.background == TBackground::Colour) {
    SetClearColor(options.red, options.green, options.blue);
  } else {
    SetClearColor(255, 0, 255);
  }
  int32_t column = 0;
  for (const auto& frame : anim->framelist) {
    transparent ? ClearTransparent() : Clear();
    // A joint at (x, y) lands at pixel (c·x, c·y) of the cell.
    SetOrigin(0, 0);
    DrawPose(doc.imageset, doc.look, frame.get(), doc.zoom);
    uint8_t* corner = &band[size_t(layout.CellLeft(column)) * 4];
    for (int32_t y = 0; y < c; ++y) ReadPixels(0, y, c, 1, corner + size_t(y) * rowBytes);
    ++column;
    if (!onCell()) return false;
  }
  return true;
}

TExportResult WriteSheet(const TDocument& doc, const std::string& path,
                         const std::function<bool(int64_t done, int64_t total)>& progress) {
  const TExportOptions& options = doc.options;
  const std::vector<std::shared_ptr<TAnim>>& anims = doc.animations;
  CheckExportOptions(options);
  const int32_t setSize = doc.imageset.size;
  if (setSize <= 0) throw EMessage("Nothing to export: the image set's cell size is 0.");
  const int32_t zoom = std::clamp<int32_t>(doc.zoom, 1, 255);
  const std::vector<TSheetPlan> plans = PlanSheets(anims, path, options, setSize * zoom);
  int64_t total = 0;
  for (const auto& anim : anims) total += FrameCount(anim);
  if (total == 0) throw EMessage("Nothing to export: no animation in the list has a frame.");
  CheckFitsInMemory(plans, setSize, zoom);

  TTargetOnlyWhileExporting target;
  int64_t done = 0;
  auto onCell = [&] { return progress(++done, total); };
  std::string concerned = path;  // the file that a write failure is about
  try {
    // Every destination is checked, and its temporary file made, before anything is drawn.
    std::vector<std::unique_ptr<TSaveFile>> files;
    for (const TSheetPlan& plan : plans) {
      for (const std::string* file : {&plan.png, &plan.atlas}) {
        if (file->empty()) continue;
        concerned = *file;
        files.push_back(std::make_unique<TSaveFile>(*file));
      }
    }
    auto surface = CreateSurface(setSize * zoom, setSize * zoom);
    SetTarget(surface.get());
    size_t next = 0;
    for (const TSheetPlan& plan : plans) {
      concerned = plan.png;
      if (!EncodeSheet(doc, plan, files[next++]->TempPath(), onCell)) return {};
      if (plan.atlas.empty()) continue;
      concerned = plan.atlas;
      files[next++]->WriteAll(
          AtlasJson(plan.layout, AtlasRows(plan), LastPathComponent(plan.png), options.frameMs));
    }
    std::vector<TSaveFile*> together;
    for (const auto& file : files) together.push_back(file.get());
    CommitTogether(together);
  } catch (const EWriteError& e) {
    throw EMessage("Cannot write file '" + (e.path.empty() ? concerned : e.path) +
                   "': " + e.what());
  }
  TExportResult result{TExportOutcome::Written, {}};
  for (const TSheetPlan& plan : plans) result.sheets.push_back({plan.png, plan.atlas, plan.layout});
  return result;
}
