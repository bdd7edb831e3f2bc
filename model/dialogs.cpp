/*
 * Builds a set of dialogs that answer at once as if cancelled, and chooses which save requester to
 * call. SilentDialogs leaves saveFileOfTypes unset, and SaveFileOfTypes relies on that: it falls
 * back to saveFile, so a script that replaces saveFile alone answers both kinds of request.
 */
#include "model/dialogs.h"

TDialogs SilentDialogs() {
  // Calling an empty std::function throws std::bad_function_call, so a member that callers use
  // without testing it needs a callable here, even one that does nothing.
  TDialogs dialogs;
  dialogs.openFile = [](const std::string&, const std::string&) { return std::string(); };
  dialogs.openTypedFile = [](const std::string&, const std::string&, const std::string&,
                             const std::string&) { return std::string(); };
  dialogs.saveFile = [](const std::string&, const std::string&, const std::string&) {
    return std::string();
  };
  dialogs.saveFileIn = [](const std::string&, const std::string&) { return std::string(); };
  dialogs.chooseFolder = [](const std::string&, const std::string&) { return std::string(); };
  dialogs.askNumber = [](const std::string&, const std::string&, int32_t, int32_t, int32_t) {
    return std::optional<int32_t>();
  };
  dialogs.askText = [](const std::string&, const std::string&, const std::string&) {
    return std::optional<std::string>();
  };
  dialogs.chooseColour = [](TRgb) { return std::optional<TRgb>(); };
  dialogs.notify = [](const std::string&, bool) {};
  dialogs.confirm = [](const std::string&, bool) { return false; };
  dialogs.status = [](const std::string&) {};
  // True means carry on; false would cancel every long task that reports its progress.
  dialogs.progress = [](int64_t, int64_t) { return true; };
  dialogs.finishProgress = [] {};
  dialogs.exportOptions = [](const TExportOptions&) { return std::optional<TExportOptions>(); };
  dialogs.showShortcuts = [](const std::vector<TShortcutRow>&) {};
  dialogs.crowdPreview = [](const TDrawCrowd&) { return std::optional<TCrowdPick>(); };
  dialogs.lookRules = [](const TLookRules&, const std::vector<std::string>&, const TPreviewLooks&) {
    return std::optional<TLookRules>();
  };
  dialogs.confirmReplace = [](const std::string&) { return false; };
  dialogs.openInDefaultProgram = [](const std::string&) { return false; };
  return dialogs;
}

std::string SaveFileOfTypes(const TDialogs& dialogs, const std::string& title,
                            const std::vector<TFileType>& types) {
  // Without a scripted answer for several types, an empty list gives the same empty text as a
  // cancelled requester, since there is no first type to pass on.
  if (dialogs.saveFileOfTypes) return dialogs.saveFileOfTypes(title, types);
  // A script of saveFile answers both.
  return types.empty() ? std::string()
                       : dialogs.saveFile(title, types.front().name, types.front().extension);
}
