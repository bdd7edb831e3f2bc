// Inside the platform layer and its tests only: the two dialogs of model/dialogs.h that are
// more than one Qt call, built apart from running them so that a test can fill one in.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

#include "model/dialogs.h"

// The export options dialog, filled with initial, not yet shown.
std::unique_ptr<QDialog> MakeExportOptionsDialog(const TExportChoices& initial);
// What the dialog's fields hold now.
TExportChoices ReadExportOptionsDialog(QDialog& dialog);
// Runs the dialog modally; the choices on OK, nothing on Cancel.
std::optional<TExportChoices> RunExportOptionsDialog(const TExportChoices& initial);
// Runs the keyboard shortcuts dialog modally until it is closed.
void RunShortcutsDialog(const std::vector<TShortcutRow>& rows);
