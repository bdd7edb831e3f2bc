#include "app/status_text.h"

#include <vector>

#include "model/records.h"
#include "model/state.h"
#include "model/text.h"
#include "platform/gui.h"

namespace {
constexpr const char* Separator = "  |  ";
constexpr char Times = '\xD7';  // the multiplication sign, one byte as the status bar shows it

std::string Join(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& field : fields) {
    if (!text.empty()) text += Separator;
    text += field;
  }
  return text;
}
}  // namespace

std::string LookStatusText() {
  std::vector<std::string> fields;
  if (!SelectedPart.empty() && Character) {
    const TCharacter& c = *Character;
    fields.push_back(SelectedPart + ": cell " + IntToText(IntAt(c.bodypart, SelectedPart) + 1) +
                     " of " + IntToText(IntAt(PartCellCounts, SelectedPart)));
    fields.push_back("tint " + IntToText(IntAt(c.bodypartr, SelectedPart)) + ", " +
                     IntToText(IntAt(c.bodypartg, SelectedPart)) + ", " +
                     IntToText(IntAt(c.bodypartb, SelectedPart)));
  }
  if (CurrentAnim) {
    size_t frames = CurrentAnim->framelist.size();
    if (frames == 0) {
      fields.push_back(CurrentAnim->name + ": no frames");
    } else {
      int32_t frame = CurrentFrame ? CurrentFrame->num + 1 : 1;
      fields.push_back(CurrentAnim->name + ": frame " + IntToText(frame) + " of " +
                       IntToText(int32_t(frames)));
    }
  }
  fields.push_back("zoom " + IntToText(Zoom) + Times);
  return Join(fields);
}

void ShowLookStatus() {
  SetStatusText(LookStatusText());
}
