#include "commands/imagesets.h"

#include <exception>
#include <iterator>

#include "commands/appearance.h"
#include "commands/history.h"
#include "model/controls.h"
#include "model/imageset.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/gui.h"

void ChangeImageSetCommand() {
  ChangeImageSetPath(Dialogs.chooseFolder("Select desired image set directory...", "imagesets/"));
}

bool ChangeImageSetPath(const std::string& folder) {
  std::string name = LastPathComponent(folder);
  if (name.empty()) return false;
  try {
    ChangeImageSet(folder, name);
  } catch (const std::exception& failure) {
    Dialogs.notify(failure.what(), true);
    return false;
  }
  ShowStatusMessage("Switched to image set " + name);
  return true;
}

void ChangeImageSet(const std::string& folder, const std::string& name) {
  // Loaded aside first, so that a failure leaves the current set and look untouched.
  TImageSet set = LoadImageSetFolder(folder, name);
  RecordChange("Image Set");
  Doc.look = DefaultLook(set);
  Doc.imageset = std::move(set);
  ShowPartsOfSet(0);
}

void ReloadImageSet(const std::string& folder, const std::string& name) {
  TImageSet set = LoadImageSetFolder(folder, name);
  TLook look = DefaultLook(set);
  for (auto& [part, shown] : look) {
    TPartLook kept = PartLookOf(Doc.look, part);
    if (kept.cell < CellCount(set, part)) shown = kept;
  }
  // The part picked stays picked when the new set still has it.
  const int selected = PartCombo.selected;
  const bool any = selected >= 0 && size_t(selected) < PartCombo.items.size();
  auto found = any ? set.strips.find(PartCombo.items[size_t(selected)]) : set.strips.end();
  const int picked = found == set.strips.end() ? 0 : int(std::distance(set.strips.begin(), found));
  RecordChange("Update from Drawing");
  Doc.look = std::move(look);
  Doc.imageset = std::move(set);
  ShowPartsOfSet(picked);
}

void ShowPartsOfSet(int shown) {
  PartCombo.items.clear();
  for (const auto& [part, strip] : Doc.imageset.strips) PartCombo.items.push_back(part);
  if (shown < 0 || size_t(shown) >= PartCombo.items.size()) shown = 0;
  PartCombo.selected = PartCombo.items.empty() ? -1 : shown;
  ApplyShownPart();
}
