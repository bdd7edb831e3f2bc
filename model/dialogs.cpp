#include "model/dialogs.h"

TDialogs Dialogs;

void UseSilentDialogs() {
  Dialogs.openFile = [](const std::string&, const std::string&) { return std::string(); };
  Dialogs.openTypedFile = [](const std::string&, const std::string&, const std::string&,
                             const std::string&) { return std::string(); };
  Dialogs.saveFile = [](const std::string&, const std::string&, const std::string&) {
    return std::string();
  };
  // Asks through saveFile with the first type, so that a script of saveFile answers both.
  Dialogs.saveFileOfTypes = [](const std::string& title, const std::vector<TFileType>& types) {
    return types.empty() ? std::string()
                         : Dialogs.saveFile(title, types.front().name, types.front().extension);
  };
  Dialogs.saveFileIn = [](const std::string&, const std::string&) { return std::string(); };
  Dialogs.chooseFolder = [](const std::string&, const std::string&) { return std::string(); };
  Dialogs.askNumber = [](const std::string&, const std::string&, int32_t, int32_t, int32_t) {
    return std::optional<int32_t>();
  };
  Dialogs.askText = [](const std::string&, const std::string&, const std::string&) {
    return std::optional<std::string>();
  };
  Dialogs.chooseColour = [](TRgb) { return std::optional<TRgb>(); };
  Dialogs.notify = [](const std::string&, bool) {};
  Dialogs.confirm = [](const std::string&, bool) { return false; };
  Dialogs.status = [](const std::string&) {};
  Dialogs.progress = [](int64_t, int64_t) { return true; };
  Dialogs.finishProgress = [] {};
  Dialogs.exportOptions = [](const TExportOptions&) { return std::optional<TExportOptions>(); };
  Dialogs.showShortcuts = [](const std::vector<TShortcutRow>&) {};
  Dialogs.crowdPreview = [](const TDrawCrowd&) { return std::optional<TCrowdPick>(); };
  Dialogs.lookRules = [](const TLookRules&, const std::vector<std::string>&, const TPreviewLooks&) {
    return std::optional<TLookRules>();
  };
  Dialogs.confirmReplace = [](const std::string&) { return false; };
  Dialogs.openInDefaultProgram = [](const std::string&) { return false; };
}

namespace {
// Dialogs are usable before anyone installs a set.
struct TInstallSilent {
  TInstallSilent() { UseSilentDialogs(); }
} installSilent;
}  // namespace
