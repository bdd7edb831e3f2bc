#include "app/status_text.h"

#include <charconv>
#include <system_error>
#include <vector>

#include "commands/pose.h"
#include "model/pose_edit.h"
#include "model/text.h"
#include "ui/gui.h"

namespace {
constexpr const char* Separator = "  |  ";
constexpr const char* Times = "\u00D7";    // the multiplication sign
constexpr const char* Degrees = "\u00B0";  // the degree sign

// Fixed-point decimals with a point whatever the locale (Qt sets the C library's locale from
// the environment, so printf could write a comma).
std::string Decimal(double value, int digits) {
  char text[64];
  auto [end, failed] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
  if (failed != std::errc()) return "?";
  std::string written(text, end);
  return written == "-0.0" || written == "-0.000" ? written.substr(1) : written;
}

// "joint head: angle 90.0°, length 0.250" (degrees clockwise from pointing right, cell units);
// a root gives its place instead: "joint hip (root): 0.500, 0.750".
std::string JointField(const TJoint& joint, int32_t index) {
  std::string name = joint.name.empty() ? IntToText(index) : NameToUtf8(TPartName(joint.name));
  if (!joint.parent) {
    return "joint " + name + " (root): " + Decimal(joint.x, 3) + ", " + Decimal(joint.y, 3);
  }
  return "joint " + name + ": angle " + Decimal(BoneAngleDegrees(joint), 1) + Degrees +
         ", length " + Decimal(BoneLength(joint), 3);
}

std::string Join(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& field : fields) {
    if (!text.empty()) text += Separator;
    text += field;
  }
  return text;
}
}  // namespace

std::string LookStatusText(const TEditor& editor) {
  const TDocument& doc = editor.doc;
  const TView& view = editor.view;
  std::vector<std::string> fields;
  // A picked joint takes the place of the part and its tint: the bar has room for one of them.
  const TJoint* joint = SelectedJoint(view);
  if (!view.part.empty() && !joint) {
    const TPartLook look = PartLookOf(doc.look, view.part);
    fields.push_back(NameToUtf8(TPartName(view.part)) + ": cell " + IntToText(look.cell + 1) +
                     " of " + IntToText(CellCount(doc.imageset, view.part)));
    fields.push_back("tint " + IntToText(look.red) + ", " + IntToText(look.green) + ", " +
                     IntToText(look.blue));
  }
  if (view.anim) {
    size_t frames = view.anim->framelist.size();
    if (frames == 0) {
      fields.push_back(view.anim->name + ": no frames");
    } else {
      int32_t frame = view.frame ? view.frame->num + 1 : 1;
      fields.push_back(view.anim->name + ": frame " + IntToText(frame) + " of " +
                       IntToText(int32_t(frames)));
    }
  }
  if (joint) fields.push_back(JointField(*joint, view.joint));
  fields.push_back("zoom " + IntToText(doc.zoom) + Times);
  return Join(fields);
}

void ShowLookStatus(const TEditor& editor) {
  SetStatusText(LookStatusText(editor));
}
