// Requesters and message boxes behind plain functions, so that commands can be tested with
// scripted answers. The window's are modal Qt dialogs (ToolkitDialogs); a command reaches them
// through its context (commands/context.h), and tests give it scripted ones that record what
// was shown. No test opens a real dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/export_options.h"
#include "model/look_rules.h"
#include "raster/image.h"

// One type of file a requester offers: its description ("PNG Files") and extension ("png").
struct TFileType {
  std::string name;
  std::string extension;
};

// One line of the keyboard shortcuts dialog: what it does, and its keys.
using TShortcutRow = std::pair<std::string, std::string>;

// A look picked in the crowd preview: the round it was drawn in and its place in the round.
struct TCrowdPick {
  int32_t round = 0;
  int32_t index = 0;
  bool operator==(const TCrowdPick&) const = default;
};
using TDrawCrowd = std::function<std::vector<TRgbaImage>(int32_t round)>;
using TPreviewLooks = std::function<std::vector<TRgbaImage>(const TLookRules& rules)>;

struct TDialogs {
  // Open requester for an existing file: title, starting folder. Answers the chosen full
  // path, or the empty text when cancelled.
  std::function<std::string(const std::string& title, const std::string& folder)> openFile;
  // Open requester listing one type of file: title, starting folder, filter description
  // ("Character Files") and extension ("character"). Answers as openFile does.
  std::function<std::string(const std::string& title, const std::string& folder,
                            const std::string& filterName, const std::string& extension)>
      openTypedFile;
  // Save requester: title, filter description ("PNG Files") and extension ("png"). It asks
  // before an existing file is replaced. Answers the full path or the empty text.
  std::function<std::string(const std::string& title, const std::string& filterName,
                            const std::string& extension)>
      saveFile;
  // Save requester offering several types of file: title, then each type's description and
  // extension ({"PNG Files", "png"}), the first chosen at first. A name typed without an
  // extension gets the chosen type's. It asks before an existing file is replaced. Answers the
  // full path or the empty text. Empty: SaveFileOfTypes asks saveFile for the first type.
  std::function<std::string(const std::string& title, const std::vector<TFileType>& types)>
      saveFileOfTypes;
  // Save requester for a file of any name (animation files have no extension): title,
  // starting folder. It asks before an existing file is replaced. Answers the full path or the
  // empty text.
  std::function<std::string(const std::string& title, const std::string& folder)> saveFileIn;
  // Folder requester: title, starting folder. Answers the full path or the empty text.
  std::function<std::string(const std::string& title, const std::string& folder)> chooseFolder;
  // Colour requester opening with initial; answers the accepted colour, or nothing on cancel.
  std::function<std::optional<TRgb>(TRgb initial)> chooseColour;
  // Number requester: title, label, the number it opens with and the range it allows (both
  // ends included). Answers the accepted number, always within the range, or nothing on
  // Cancel.
  std::function<std::optional<int32_t>(const std::string& title, const std::string& label,
                                       int32_t initial, int32_t lowest, int32_t highest)>
      askNumber;
  // Text requester: title, label and the text it opens with. Answers the accepted text, or
  // nothing on Cancel.
  std::function<std::optional<std::string>(const std::string& title, const std::string& label,
                                           const std::string& initial)>
      askText;
  // Notification with one OK button; serious shows a warning icon, otherwise information.
  std::function<void(const std::string& text, bool serious)> notify;
  // Confirmation with OK and Cancel; true for OK, false for Cancel or when closed otherwise.
  std::function<bool(const std::string& text, bool serious)> confirm;
  // A short message in the main window's status bar (nothing without a window).
  std::function<void(const std::string& text)> status;
  // Progress of a long task: called with work done and total; answers false once the user
  // has asked to cancel. finish() closes whatever progress display was shown.
  std::function<bool(int64_t done, int64_t total)> progress;
  std::function<void()> finishProgress;
  // The export options dialog, opening with initial and keeping every field to the range
  // model/export_options.h gives it; answers the accepted options, or nothing on Cancel. Its
  // custom colour has a button that opens the colour requester; the colour it answers is the
  // one shown, whichever background is chosen.
  std::function<std::optional<TExportOptions>(const TExportOptions& initial)> exportOptions;
  // A dialog listing the keyboard shortcuts, row by row, with a Close button.
  std::function<void(const std::vector<TShortcutRow>& rows)> showShortcuts;
  // Character > Crowd Preview: shows the pictures draw(round) answers, round 0 first and the
  // next one for each Regenerate; answers the look clicked, or nothing when closed.
  std::function<std::optional<TCrowdPick>(const TDrawCrowd& draw)> crowdPreview;
  // Image Set > Palettes and Outfits: edits initial, whose groups may tick the set's parts
  // (names as bytes), showing the pictures preview answers for the rules as they stand; colours
  // are added with chooseColour and palettes named with askText. Answers the rules on OK, or
  // nothing on Cancel.
  std::function<std::optional<TLookRules>(const TLookRules& initial,
                                          const std::vector<std::string>& parts,
                                          const TPreviewLooks& preview)>
      lookRules;
  // Confirmation before something is replaced: OK and Cancel, with Cancel the default button,
  // so that Enter keeps what is there. True for OK.
  std::function<bool(const std::string& text)> confirmReplace;
  // Opens the file at path in the program the desktop opens such files with; answers false
  // when there is none (or it could not be started).
  std::function<bool(const std::string& path)> openInDefaultProgram;
};

// Dialogs that show nothing and cancel every request, so that code run without a window never
// blocks; tests script the ones they need on top.
TDialogs SilentDialogs();
// The Qt dialogs (ui/dialogs_qt.cpp; needs a QApplication). GUI thread only.
TDialogs ToolkitDialogs();

// dialogs.saveFileOfTypes, or saveFile with the first type where a script gave none.
std::string SaveFileOfTypes(const TDialogs& dialogs, const std::string& title,
                            const std::vector<TFileType>& types);
