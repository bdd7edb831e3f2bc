/*
 * Sorts a drawing's layers by the part and cell whose art they hold. SortLayers makes one pass: a
 * layer that is hidden or whose name fits no part is dropped, and the rest take their cell from
 * the groups around them and are added to art[part][cell]. Names are gathered in a list per reason
 * during the pass and become one note per reason after it. PartsOfPose supplies the names to
 * match, and CellOfGroup reads the groups.
 */
#include "model/drawing_layers.h"

#include <algorithm>
#include <map>

#include "errors/errors.h"
#include "model/drawing_names.h"
#include "model/text.h"

namespace {
// The note on groups named almost as cell groups spells this number out, so both change together.
constexpr int32_t kLastCell = 999;

// Setinfo ends a line at LF or NUL and drops every CR, so such a name could not be read back.
bool WritableInSetinfo(const std::string& part) {
  // The length 3 keeps the NUL in the set; without it the string would end before the NUL.
  return !part.empty() && part.find_first_of(std::string("\n\r\0", 3)) == std::string::npos;
}
}  // namespace

int32_t CellOfGroup(const std::string& name) {
  const std::string prefix = "cell ";
  if (name.compare(0, prefix.size(), prefix) != 0) return -1;
  auto number = ParseWholeNumber(std::string_view(name).substr(prefix.size()), 0, kLastCell);
  return number ? *number : -1;
}

std::set<std::string> PartsOfPose(const TFrame& pose) {
  std::set<std::string> parts;
  for (const TJoint& joint : pose.joints)
    if (joint.parent && !joint.name.empty()) parts.insert(joint.name);
  return parts;
}

TSortedLayers SortLayers(TOraDrawing&& drawing, const std::set<std::string>& parts) {
  TSortedLayers sorted;
  sorted.notes = std::move(drawing.notes);  // the reader's, first
  std::vector<std::string> hidden, others, wide, outside, blended, controls, almost;
  std::map<std::pair<std::string, int32_t>, int32_t> seen;  // (part, cell) -> layers so far
  for (TOraLayer& layer : drawing.layers) {
    // Tested first, so a hidden layer inside a group such as "cell 1000" does not refuse the
    // drawing.
    if (!layer.visible) {
      hidden.push_back(layer.name);
      continue;
    }
    std::string part;
    if (HoldsControlCharacter(layer.name)) {  // "head\x01x" is no more the head than "sketch"
      controls.push_back(layer.name);
      continue;
    }
    if (!NameFromUtf8(layer.name, part)) {
      wide.push_back(layer.name);
      continue;
    }
    if (!parts.count(part) || !WritableInSetinfo(part)) {
      others.push_back(layer.name);
      continue;
    }
    int32_t cell = 0;
    for (const std::string& group : layer.groups) {
      // The last cell group in the list wins, which is the innermost: "cell 2" around "cell 5"
      // gives 5.
      if (int32_t number = CellOfGroup(group); number >= 0) {
        cell = number;
        continue;
      }
      // Only names that CellOfGroup could not read may come here, because ClassifyCellName answers
      // Almost for a proper "cell 5" too.
      switch (ClassifyCellName(group, kLastCell)) {
        case TCellName::PastLast:
          throw EDrawingError("group " + JoinNames({group}) + " names a cell past " +
                              std::to_string(kLastCell) + ", the last a strip holds");
        case TCellName::Almost:
          if (std::find(almost.begin(), almost.end(), group) == almost.end())
            almost.push_back(group);
          break;
        case TCellName::Other:
          break;
      }
    }
    if (layer.compositeop != "svg:src-over") blended.push_back(layer.name);
    const int64_t side = drawing.width;
    const TRgbaImage& image = layer.image;
    // On a canvas of 512, x = -40 with width 40 ends at 0 and is outside, while x = 511 still
    // covers the last column. side serves both axes, as ImportReadDrawing has checked that the
    // canvas is square. The layer is noted but kept.
    if (image.width > 0 && (int64_t(layer.x) + image.width <= 0 || layer.x >= side ||
                            int64_t(layer.y) + image.height <= 0 || layer.y >= side)) {
      outside.push_back(layer.name);
    }
    // Equal to 2, not above 1, so a third layer does not repeat the note.
    if (++seen[{part, cell}] == 2) {
      sorted.notes.push_back("Layers of part '" + layer.name + "' in cell " + std::to_string(cell) +
                             " are merged in stack order.");
    }
    // Empties layer.image, so the checks that read its size come before this.
    sorted.art[part][cell].push_back(
        TArtLayer{layer.x, layer.y, layer.opacity, std::move(layer.image)});
  }
  if (!hidden.empty()) sorted.notes.push_back("Left out hidden layers: " + JoinNames(hidden) + ".");
  if (!others.empty())
    sorted.notes.push_back("Left out layers that name no part of the pose: " + JoinNames(others) +
                           ".");
  if (!wide.empty())
    sorted.notes.push_back(
        "Left out layers whose names cannot be part names (characters up to "
        "U+00FF only): " +
        JoinNames(wide) + ".");
  if (!controls.empty())
    sorted.notes.push_back(
        "Left out layers whose names hold control characters: " + JoinNames(controls) + ".");
  if (!almost.empty())
    sorted.notes.push_back(
        "Groups named almost as cell groups are not cell groups (a cell group is named 'cell N' "
        "exactly, N from 0 to 999), so their layers are in cell 0 or the cell around them: " +
        JoinNames(almost) + ".");
  if (!outside.empty())
    sorted.notes.push_back("Layers lying wholly outside the canvas: " + JoinNames(outside) + ".");
  if (!blended.empty())
    sorted.notes.push_back(
        "Layers drawn as normal, not with their blending mode: " + JoinNames(blended) + ".");
  return sorted;
}
