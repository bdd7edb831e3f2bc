/*
 * Lays looks of one character out in a grid and streams the grid to a PNG. One surface and one
 * copy of the document serve the whole sheet: each picture is made by putting a look into the copy
 * and rendering the first frame at the export's size. The pictures of one row are gathered in a
 * band of pixels, which then goes to the PNG writer line by line, so memory holds one row of looks
 * however many there are. The sizes are checked before the temporary file is made, and the file is
 * committed only after the writer has finished.
 */
#include "render/contact_sheet.h"

#include <algorithm>
#include <cstring>

#include "codecs/png_writer.h"
#include "errors/errors.h"
#include "os/save_file.h"

namespace {
const TFrame* FirstFrame(const TDocument& doc) {
  if (doc.animations.empty() || !doc.animations.front()) return nullptr;
  const auto& frames = doc.animations.front()->framelist;
  return frames.empty() ? nullptr : frames.front().get();
}

TRgbaImage Picture(TSurface& surface, TDocument& doc, const TLook& look,
                   const TFrameDrawing& drawing) {
  // The look stays in doc after the call, which is why callers pass a copy of their own.
  doc.look = look;
  return RenderFrame(surface, doc, FirstFrame(doc), drawing, doc.options);
}
}  // namespace

TSheetLayout ContactLayout(int32_t count, int32_t side, int32_t padding) {
  TSheetLayout layout;
  layout.cell = side;
  layout.padding = padding;
  layout.columns = std::clamp(count, 0, kContactColumns);
  // Rounds up: 23 looks give (23 + 9) / 10 = 3 rows, the last one holding 3.
  layout.rows = count <= 0 ? 0 : (count + kContactColumns - 1) / kContactColumns;
  return layout;
}

TRgbaImage LookPicture(const TDocument& doc, const TLook& look) {
  const TFrameDrawing drawing = FrameDrawingFor(doc);
  std::shared_ptr<TSurface> surface = CreateSurface(drawing.drawn, drawing.drawn);
  TDocument copy = doc;
  return Picture(*surface, copy, look, drawing);
}

void WriteContactSheet(const TDocument& doc, const std::vector<TLook>& looks,
                       const std::string& path) {
  const std::string failure = "Could not write contact sheet '" + path + "': ";
  const TFrameDrawing drawing = FrameDrawingFor(doc);
  const TSheetLayout layout =
      ContactLayout(int32_t(looks.size()), drawing.side, doc.options.padding);
  if (layout.columns == 0) throw EMessage(failure + "there are no looks");
  if (drawing.drawn > kMaxCellSide || layout.BandBytes() > kMaxBandBytes ||
      layout.Height() > INT32_MAX) {
    throw EMessage(failure + "a row of looks would not fit in memory; give a smaller frame size");
  }
  std::shared_ptr<TSurface> surface = CreateSurface(drawing.drawn, drawing.drawn);
  TDocument copy = doc;
  const size_t rowBytes = size_t(layout.Width()) * 4, cellBytes = size_t(layout.cell) * 4;
  std::vector<uint8_t> band;
  const std::vector<uint8_t> gap(rowBytes, 0);  // padding rows are transparent
  try {
    TSaveFile file(path);
    TPngWriter writer(file.TempPath(), uint32_t(layout.Width()), uint32_t(layout.Height()));
    for (int32_t row = 0; row < layout.rows; ++row) {
      for (int32_t y = 0; y < layout.padding; ++y) writer.WriteRow(gap.data());
      // Starting each row from zeros keeps the padding between cells, and the cells after the last
      // look, transparent instead of showing the row before.
      band.assign(rowBytes * size_t(layout.cell), 0);
      for (int32_t column = 0; column < layout.columns; ++column) {
        const size_t index = size_t(row) * size_t(kContactColumns) + size_t(column);
        if (index >= looks.size()) break;
        const TRgbaImage image = Picture(*surface, copy, looks[index], drawing);
        uint8_t* corner = &band[size_t(layout.CellLeft(column)) * 4];
        for (int32_t y = 0; y < layout.cell; ++y) {
          std::memcpy(corner + size_t(y) * rowBytes, &image.pixels[size_t(y) * cellBytes],
                      cellBytes);
        }
      }
      for (int32_t y = 0; y < layout.cell; ++y) writer.WriteRow(&band[size_t(y) * rowBytes]);
    }
    // The loop writes the padding above each row, so the strip below the last one is still due.
    for (int32_t y = 0; y < layout.padding; ++y) writer.WriteRow(gap.data());
    writer.Finish();
    file.Commit();
  } catch (const EWriteError& e) {
    throw EMessage(failure + e.what());
  }
}
