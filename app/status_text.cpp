#include "app/status_text.h"

#include <vector>

#include "model/state.h"
#include "model/text.h"
#include "platform/gui.h"

namespace {
constexpr const char* Separator = "  |  ";
constexpr const char* Times = "\u00D7";  // the multiplication sign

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
  if (!View.part.empty()) {
    const TPartLook look = PartLookOf(Doc.look, View.part);
    fields.push_back(NameToUtf8(View.part) + ": cell " + IntToText(look.cell + 1) + " of " +
                     IntToText(CellCount(Doc.imageset, View.part)));
    fields.push_back("tint " + IntToText(look.red) + ", " + IntToText(look.green) + ", " +
                     IntToText(look.blue));
  }
  if (View.anim) {
    size_t frames = View.anim->framelist.size();
    if (frames == 0) {
      fields.push_back(View.anim->name + ": no frames");
    } else {
      int32_t frame = View.frame ? View.frame->num + 1 : 1;
      fields.push_back(View.anim->name + ": frame " + IntToText(frame) + " of " +
                       IntToText(int32_t(frames)));
    }
  }
  fields.push_back("zoom " + IntToText(Doc.zoom) + Times);
  return Join(fields);
}

void ShowLookStatus() {
  SetStatusText(LookStatusText());
}
