/*
 * Writes the editor's document to disk as a Godot scene or as PNG sheets, chosen by the path the
 * user picks, and reports the outcome. Both exporters follow one order: write, list the files in a
 * notification, set the status line, then mark an Untitled character as saved. A failed write
 * returns before the last three steps, so the saved point stays where it was.
 */
#include "commands/export.h"

#include <algorithm>

#include "commands/history.h"
#include "errors/errors.h"
#include "model/dialogs.h"
#include "model/text.h"
#include "os/files.h"

void ExportCommand(TContext& context) {
  const std::string path = SaveFileOfTypes(context.dialogs, "Export to PNG...",
                                           {{"PNG Files", "png"}, {"Godot scene", "tscn"}});
  if (IsScenePath(path)) {
    ExportSceneTo(context, path);
  } else {
    ExportSheet(context, path);
  }
}

void ExportSceneTo(TContext& context, const std::string& path) {
  TEditor& editor = context.editor;
  TWrittenScene written;
  try {
    written = WriteScene(editor.doc, path, editor.doc.options.sceneSteps);
  } catch (const EMessage& e) {
    context.dialogs.notify(e.what(), true);
    return;
  }
  std::string text = "Export successful.\n" + written.scene;
  for (const std::string& texture : written.textures) text += "\n" + texture;
  for (const std::string& note : written.notes) text += "\n\n" + note;
  context.dialogs.notify(text, false);
  context.dialogs.status("Exported " + LastPathComponent(written.scene) + ", " +
                         IntToText(written.animations) +
                         (written.animations == 1 ? " animation" : " animations"));
  // Only a document without a file path moves its saved point here; one with a path keeps its
  // modified state.
  if (editor.doc.path.empty()) MarkSaved(editor);
}

void ExportSheet(TContext& context, const std::string& path) {
  TEditor& editor = context.editor;
  if (path.empty()) return;
  TExportResult result;
  try {
    result = WriteSheet(editor.doc, path, context.dialogs.progress);
    // Called on success and on failure alike, before any box is shown, so the progress display is
    // ended either way.
    context.dialogs.finishProgress();
  } catch (const EMessage& e) {
    context.dialogs.finishProgress();
    context.dialogs.notify(e.what(), true);
    return;
  }
  // Cancelling arrives as an outcome, not an exception: it ends without a message and without
  // marking the character saved.
  if (result.outcome == TExportOutcome::Cancelled) return;
  std::string text = "Export successful.";
  for (const TWrittenSheet& sheet : result.sheets) {
    text += "\n" + sheet.png;
    if (!sheet.atlas.empty()) text += "\n" + sheet.atlas;
    if (!sheet.godot.empty()) text += "\n" + sheet.godot;
    for (const TWrittenPreview& preview : sheet.previews) text += "\n" + preview.path;
  }
  // A second pass, so that the warnings follow the complete list of files instead of splitting it.
  for (const TWrittenSheet& sheet : result.sheets) {
    std::string warning = SheetSizeWarning(sheet.width, sheet.height);
    if (!warning.empty()) text += "\n\n" + warning;
  }
  context.dialogs.notify(text, false);
  context.dialogs.status(ExportStatusText(result));
  if (editor.doc.path.empty()) MarkSaved(editor);
}

std::string ExportStatusText(const TExportResult& result) {
  if (result.sheets.empty()) return "";
  auto size = [](int32_t w, int32_t h) {
    return IntToText(w) + " \u00d7 " + IntToText(h) + " pixels";
  };
  if (result.sheets.size() == 1) {
    const TWrittenSheet& sheet = result.sheets[0];
    return "Exported " + LastPathComponent(sheet.png) + ", " + size(sheet.width, sheet.height);
  }
  // Width and height are maximised separately, so the result may be the size of no single sheet:
  // 640 × 200 and 300 × 320 give "at most 640 × 320".
  int32_t width = 0, height = 0;
  for (const TWrittenSheet& sheet : result.sheets) {
    width = std::max(width, sheet.width);
    height = std::max(height, sheet.height);
  }
  return "Exported " + IntToText(int32_t(result.sheets.size())) + " sheets, each at most " +
         size(width, height);
}
