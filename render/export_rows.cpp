// Drawing frames, and the rows layout: one row of cells per animation, streamed to the PNG
// encoder a row at a time.
#include <cstring>

#include "codecs/png_writer.h"
#include "os/files.h"
#include "raster/clear_transparent.h"
#include "raster/draw.h"
#include "raster/resize.h"
#include "render/atlas.h"
#include "render/canvas.h"
#include "render/export_frames.h"
#include "render/export_plan.h"
#include "render/sheet_layout.h"

namespace {
// Keeps plan order, so entry i describes the i-th row of cells that EncodeRowsSheet writes. It
// needs names to be as long as anims.
std::vector<TAtlasRow> AtlasRows(const TSheetPlan& plan) {
  std::vector<TAtlasRow> rows;
  for (size_t i = 0; i < plan.anims.size(); ++i) {
    rows.push_back({plan.names[i], FrameCount(plan.anims[i])});
  }
  return rows;
}

// Cell k of a band of layout, as a frame of its own.
TRgbaImage CellOf(const std::vector<uint8_t>& band, const TSheetLayout& layout, int32_t k) {
  const int32_t c = layout.cell;
  const size_t rowBytes = size_t(layout.Width()) * 4, cellBytes = size_t(c) * 4;
  TRgbaImage cell{c, c, std::vector<uint8_t>(cellBytes * size_t(c))};
  // A band holds one row of cells without the padding above or below it, so a cell's top line is
  // in the band's first line and only the left offset varies with k.
  const uint8_t* corner = &band[size_t(layout.CellLeft(k)) * 4];
  for (int32_t y = 0; y < c; ++y) {
    std::memcpy(&cell.pixels[size_t(y) * cellBytes], corner + size_t(y) * rowBytes, cellBytes);
  }
  return cell;
}
}  // namespace

// The longest animation sets the column count: animations of 3 and 5 frames give 2 rows of 5
// columns, the last two cells of the first row staying empty.
TSheetLayout LayOutSheet(const std::vector<std::shared_ptr<TAnim>>& anims, int32_t cell,
                         int32_t padding) {
  TSheetLayout layout;
  layout.cell = cell;
  layout.padding = padding;
  layout.rows = int32_t(anims.size());
  for (const auto& anim : anims) layout.columns = std::max(layout.columns, FrameCount(anim));
  return layout;
}

TRgbaImage RenderFrame(TSurface& surface, const TDocument& doc, const TFrame* frame,
                       const TFrameDrawing& drawing, const TExportOptions& options) {
  // A joint at (x, y) lands at pixel (c·x, c·y) of the surface, c its side.
  TPainter painter{surface};
  if (options.background == TBackground::Colour) {
    painter.clearRed = options.red, painter.clearGreen = options.green;
    painter.clearBlue = options.blue;
  } else {
    // Reached for every background but Colour. A Transparent one doesn't use this colour, since
    // ClearTransparent is given the surface and not the painter.
    painter.clearRed = 255, painter.clearGreen = 0, painter.clearBlue = 255;
  }
  // The surface is reused from frame to frame, so without clearing, the previous pose would show
  // behind this one.
  options.background == TBackground::Transparent ? ClearTransparent(surface) : Clear(painter);
  DrawPose(painter, doc.imageset, doc.look, frame, drawing.zoom);
  const int32_t d = drawing.drawn;
  TRgbaImage image{d, d, std::vector<uint8_t>(size_t(d) * size_t(d) * 4)};
  ReadPixels(surface, 0, 0, d, d, image.pixels.data());
  // With cells of 64 pixels and a frame size of 100, the zoom is 2 and the pose is drawn at 128,
  // then reduced to 100 here. The colour clean-up below comes afterwards so that it covers the
  // reduced pixels too.
  if (drawing.side != d) image = ReduceByArea(image, drawing.side);
  // A pixel nobody sees has no colour: engines and the trim treat it as empty.
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    if (image.pixels[i + 3] == 0) image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = 0;
  }
  return image;
}

bool RenderSheetRow(TSurface& surface, const TDocument& doc, const std::shared_ptr<TAnim>& anim,
                    const TFrameDrawing& drawing, const TSheetLayout& layout,
                    const TExportOptions& options, std::vector<uint8_t>& band,
                    const std::function<bool()>& onCell) {
  const int32_t c = layout.cell;
  const size_t rowBytes = size_t(layout.Width()) * 4, cellBytes = size_t(c) * 4;
  // Also wipes what the previous animation left in the reused band, so the cells past a shorter
  // animation's end are transparent. PlanExport has already held this size to kMaxBandBytes.
  band.assign(rowBytes * size_t(c), 0);
  if (!anim) return true;
  int32_t column = 0;
  for (const auto& frame : anim->framelist) {
    const TRgbaImage image = RenderFrame(surface, doc, frame.get(), drawing, options);
    // The copy below trusts that the image's side equals layout.cell and that the layout has a
    // column for each frame, as LayOutSheet provides.
    uint8_t* corner = &band[size_t(layout.CellLeft(column)) * 4];
    for (int32_t y = 0; y < c; ++y) {
      std::memcpy(corner + size_t(y) * rowBytes, &image.pixels[size_t(y) * cellBytes], cellBytes);
    }
    ++column;
    if (!onCell()) return false;
  }
  return true;
}

std::optional<TSheetInfo> EncodeRowsSheet(TSurface& surface, const TDocument& doc,
                                          const TFrameDrawing& drawing, const TSheetPlan& plan,
                                          const std::string& file, const TFrameSink& onFrame,
                                          const std::function<bool()>& onCell) {
  const TSheetLayout& layout = plan.layout;
  TPngWriter writer(file, uint32_t(layout.Width()), uint32_t(layout.Height()),
                    doc.options.png == TPngSize::Small ? TPngEffort::Smallest : TPngEffort::Normal);
  const size_t rowBytes = size_t(layout.Width()) * 4;
  const std::vector<uint8_t> gap(rowBytes, 0);  // one transparent row of padding
  std::vector<uint8_t> band;
  // Padding goes above the first row of cells and then below each one. With padding 2, cells of 64
  // and 3 rows, that makes 2 + 3 × 66 = 200 lines.
  for (int32_t y = 0; y < layout.padding; ++y) writer.WriteRow(gap.data());
  for (size_t i = 0; i < plan.anims.size(); ++i) {
    if (!RenderSheetRow(surface, doc, plan.anims[i], drawing, layout, doc.options, band, onCell)) {
      // Leaves without calling Finish, so a stopped export never completes its PNG.
      return std::nullopt;
    }
    for (int32_t y = 0; y < layout.cell; ++y) writer.WriteRow(&band[size_t(y) * rowBytes]);
    for (int32_t y = 0; y < layout.padding; ++y) writer.WriteRow(gap.data());
    if (!onFrame) continue;
    // Frames reach onFrame only once their whole row is drawn and written, cut back out of the
    // band, so no second copy of the row's frames has to be kept.
    for (int32_t k = 0; k < FrameCount(plan.anims[i]); ++k) onFrame(i, CellOf(band, layout, k));
  }
  writer.Finish();
  return RowsSheetInfo(layout, AtlasRows(plan), LastPathComponent(plan.png), doc.options.frameMs);
}
