// The window's export: asks for a PNG file name and exports every animation of the document.
#pragma once

#include <string>

#include "commands/context.h"
#include "render/export.h"
#include "render/export_scene.h"

// Asks for the path of a PNG or of a Godot scene (.tscn) and exports there with ExportSheet or
// ExportSceneTo.
void ExportCommand(TContext& context);

// WriteScene of the editor's document with its export options' scene steps, then the
// notification "Export successful." naming the files written and "Exported NAME.tscn, N
// animations" in the status bar; a failure is shown as a serious notification instead. An
// Untitled character that was exported counts as saved, as for a sheet.
void ExportSceneTo(TContext& context, const std::string& path);

// WriteSheet of the editor's document under the progress box, then the notification "Export
// successful." naming the files written (and a SheetSizeWarning for a sheet too large for many
// GPUs) and ExportStatusText in the status bar; a failure is shown as a serious notification
// instead. An Untitled character that was exported counts as saved (no file keeps its look but the
// sheet); one with a file stays modified until the file is saved. An empty path does nothing.
void ExportSheet(TContext& context, const std::string& path);

// The status bar's line after an export: "Exported hero.png, 640 × 320 pixels"; for several
// sheets "Exported 3 sheets, each at most 640 × 320 pixels". Empty when nothing was written.
std::string ExportStatusText(const TExportResult& result);
