/*
 * Derives the widget values afresh from the document and the view. A part's index is its position
 * in the strips map, which PartsOf walks in the same order, so index and list agree.
 */
#include "model/controls.h"

#include <algorithm>

std::vector<std::string> PartsOf(const TImageSet& set) {
  std::vector<std::string> parts;
  for (const auto& [part, strip] : set.strips) parts.push_back(part);
  return parts;
}

int PartIndex(const TImageSet& set, const std::string& part) {
  auto found = set.strips.find(part);
  return found == set.strips.end() ? -1 : int(std::distance(set.strips.begin(), found));
}

TControls ControlsOf(const TDocument& doc, const TView& view) {
  TControls c;
  c.parts = PartsOf(doc.imageset);
  c.part = PartIndex(doc.imageset, view.part);
  // Nothing is shown, so the stepper and Color must not appear to edit any part.
  if (c.part >= 0) {
    const TPartLook look = PartLookOf(doc.look, view.part);
    // The upper end is the last cell's index: 4 cells give 0..3.
    c.stepper = {0, CellCount(doc.imageset, view.part) - 1, look.cell};
    c.swatch = {true, {look.red, look.green, look.blue}};
  }
  c.row = view.row;
  c.speed = view.speed;
  return c;
}
