#include "commands/export.h"

#include "model/state.h"
#include "platform/dialogs.h"
#include "render/export.h"

void ExportCommand() {
  std::string path = Dialogs.saveFile("Export to PNG...", "PNG Files", "png");
  if (path.empty() || !Character) return;
  ExportSheet(path, ExportOptions);
}
