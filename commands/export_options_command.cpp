#include "commands/export_options_command.h"

#include "commands/history.h"
#include "errors/errors.h"
#include "model/dialogs.h"
#include "model/state.h"

namespace {
// The colour counts only with a custom background; otherwise the old one stays, so that no
// unseen change marks the character unsaved.
TExportOptions KeepUnseenColour(TExportOptions options, const TExportOptions& old) {
  if (options.background != TBackground::Colour) {
    options.red = old.red;
    options.green = old.green;
    options.blue = old.blue;
  }
  return options;
}
}  // namespace

void ExportOptionsCommand(TContext& context) {
  TEditor& editor = context.editor;
  const TExportOptions& old = editor.doc.options;
  std::optional<TExportOptions> chosen = context.dialogs.exportOptions(old);
  if (!chosen) return;
  TExportOptions options = KeepUnseenColour(*chosen, old);
  // A number out of range must not reach the export.
  try {
    CheckExportOptions(options);
  } catch (const EMessage& failure) {
    context.dialogs.notify(failure.what(), true);
    return;
  }
  if (options == old) return;
  Apply(editor, "Export Options", [&](TDocument& doc) { doc.options = options; });
}
