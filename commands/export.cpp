#include "commands/export.h"

#include "commands/history.h"
#include "model/errors.h"
#include "model/state.h"
#include "platform/dialogs.h"
#include "render/export.h"

void ExportCommand() {
  ExportSheet(Dialogs.saveFile("Export to PNG...", "PNG Files", "png"));
}

void ExportSheet(const std::string& path) {
  if (path.empty()) return;
  TExportResult result;
  try {
    result = WriteSheet(Doc, path,
                        [](int64_t done, int64_t total) { return Dialogs.progress(done, total); });
    Dialogs.finishProgress();
  } catch (const EMessage& e) {
    Dialogs.finishProgress();
    Dialogs.notify(e.what(), true);
    return;
  }
  if (result.outcome == TExportOutcome::Cancelled) return;
  std::string text = "Export successful.";
  for (const TWrittenSheet& sheet : result.sheets) {
    text += "\n" + sheet.png;
    if (!sheet.atlas.empty()) text += "\n" + sheet.atlas;
  }
  Dialogs.notify(text, false);
  if (Doc.path.empty()) MarkSaved();
}
