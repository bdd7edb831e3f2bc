#include "render/export.h"

#include <cstring>

#include "model/controls.h"
#include "model/errors.h"
#include "model/state.h"
#include "platform/dialogs.h"
#include "platform/draw.h"
#include "platform/png_writer.h"
#include "platform/save_file.h"

namespace {
constexpr int64_t kMaxSheetRowBytes = int64_t(1) << 30;

// Puts back what the export borrows: the current animation and frame and the drawing target.
struct TRestoreAfterExport {
  std::shared_ptr<TAnim> anim = CurrentAnim;
  std::shared_ptr<TFrame> frame = CurrentFrame;
  TSurface* target = Target();
  ~TRestoreAfterExport() {
    CurrentAnim = anim;
    CurrentFrame = frame;
    SetTarget(target);
  }
};
}  // namespace

std::vector<std::shared_ptr<TAnim>> AnimListAnims() {
  std::vector<std::shared_ptr<TAnim>> anims;
  for (const TAnimListItem& item : AnimList.items) anims.push_back(item.anim);
  return anims;
}

TSheetLayout LayOutSheet(const std::vector<std::shared_ptr<TAnim>>& anims, int32_t cell) {
  TSheetLayout layout;
  layout.cell = cell;
  layout.rows = int32_t(anims.size());
  for (const auto& anim : anims) {
    if (anim && int32_t(anim->framelist.size()) > layout.columns) {
      layout.columns = int32_t(anim->framelist.size());
    }
  }
  return layout;
}

bool RenderSheetRow(const std::shared_ptr<TAnim>& anim, const TSheetLayout& layout,
                    std::vector<uint8_t>& band, const std::function<bool()>& onCell) {
  const int32_t s = layout.cell;
  const size_t rowBytes = size_t(layout.Width()) * 4;
  band.assign(rowBytes * size_t(s), 0);
  if (!anim) return true;
  TSurface* surface = Target();
  const int32_t left = SurfaceWidth(*surface) / 2 - s / 2;
  const int32_t top = SurfaceHeight(*surface) / 2 - s / 2;
  std::vector<uint8_t> square(size_t(s) * size_t(s) * 4);
  CurrentAnim = anim;
  int32_t column = 0;
  for (const auto& frame : anim->framelist) {
    Clear();
    SetFrame(frame->num);
    if (Character) Character->Draw();
    ReadPixels(left, top, s, s, square.data());
    for (int32_t y = 0; y < s; ++y) {
      std::memcpy(&band[size_t(y) * rowBytes + size_t(column) * size_t(s) * 4],
                  &square[size_t(y) * size_t(s) * 4], size_t(s) * 4);
    }
    ++column;
    if (!onCell()) return false;
  }
  return true;
}

TExportOutcome WriteSheet(const std::vector<std::shared_ptr<TAnim>>& anims,
                          const std::string& path,
                          const std::function<bool(int64_t done, int64_t total)>& progress) {
  TSheetLayout layout = LayOutSheet(anims, SetSize);
  if (layout.cell <= 0) {
    throw EMessage("Nothing to export: the image set's cell size is 0.");
  }
  if (layout.Width() == 0) {
    throw EMessage("Nothing to export: no animation in the list has a frame.");
  }
  // Memory holds one row of cells; a row beyond this budget (thousands of frames at a large
  // cell size) is refused rather than exhausting memory.
  if (layout.Width() * layout.cell * 4 > kMaxSheetRowBytes || layout.Height() > INT32_MAX) {
    throw EMessage("Cannot export: the sprite sheet would be too large.");
  }

  TRestoreAfterExport restore;
  auto surface = CreateSurface(kCanvasWidth, kCanvasHeight);
  SetTarget(surface.get());
  SetClearColor(255, 0, 255);
  Clear();

  int64_t total = 0;
  for (const auto& anim : anims) total += anim ? int64_t(anim->framelist.size()) : 0;
  int64_t done = 0;
  auto onCell = [&] { return progress(++done, total); };

  try {
    TSaveFile file(path);
    TPngWriter writer(file.TempPath(), uint32_t(layout.Width()), uint32_t(layout.Height()));
    std::vector<uint8_t> band;
    const size_t rowBytes = size_t(layout.Width()) * 4;
    for (const auto& anim : anims) {
      if (!RenderSheetRow(anim, layout, band, onCell)) return TExportOutcome::Cancelled;
      for (int32_t y = 0; y < layout.cell; ++y) writer.WriteRow(&band[size_t(y) * rowBytes]);
    }
    writer.Finish();
    file.Commit();
  } catch (const EWriteError& e) {
    throw EMessage("Cannot write file '" + path + "': " + e.what());
  }
  return TExportOutcome::Written;
}

void TCharacter::Export(const std::string& path) {
  if (path.empty()) return;
  try {
    auto outcome = WriteSheet(AnimListAnims(), path, [](int64_t done, int64_t total) {
      return Dialogs.progress(done, total);
    });
    Dialogs.finishProgress();
    if (outcome == TExportOutcome::Cancelled) return;
  } catch (const EMessage& e) {
    Dialogs.finishProgress();
    Dialogs.notify(e.what(), true);
    return;
  }
  Dialogs.notify("Export successful.", false);
  Saved = true;
}
