// Inside ui/ and its tests only: the two dialogs of model/dialogs.h that are
// more than one Qt call, built apart from running them so that a test can fill one in.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

#include "model/dialogs.h"

// The export options dialog, filled with initial, not yet shown; its Choose... button asks
// asks.chooseColour.
std::unique_ptr<QDialog> MakeExportOptionsDialog(const TExportOptions& initial,
                                                 const TDialogs& asks);
// initial with what the dialog's fields hold now.
TExportOptions ReadExportOptionsDialog(QDialog& dialog, const TExportOptions& initial);
// Runs the dialog modally; the options on OK, nothing on Cancel.
std::optional<TExportOptions> RunExportOptionsDialog(const TExportOptions& initial,
                                                     const TDialogs& asks);
// Runs the keyboard shortcuts dialog modally until it is closed.
void RunShortcutsDialog(const std::vector<TShortcutRow>& rows);
