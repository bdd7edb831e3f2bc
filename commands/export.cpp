#include "commands/export.h"

#include "commands/history.h"
#include "model/state.h"
#include "platform/dialogs.h"
#include "render/export.h"

void ExportCommand() {
  std::string path = Dialogs.saveFile("Export to PNG...", "PNG Files", "png");
  if (path.empty() || !Character) return;
  // ExportSheet sets Saved only once the files are written; cleared first, it tells whether
  // they were, and a cancelled or failed export leaves Saved as it was.
  bool wasSaved = Saved;
  Saved = false;
  ExportSheet(path, ExportOptions);
  if (Saved)
    MarkSaved();
  else
    Saved = wasSaved;
}
