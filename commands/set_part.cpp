/*
 * Keeps view.part on a strip the set has, or empty.
 */
#include "commands/set_part.h"

void ShowPartOfSet(const TDocument& doc, TView& view, const std::string& part) {
  const auto& strips = doc.imageset.strips;
  if (strips.count(part)) {
    view.part = part;
  } else {
    // An empty set has no first strip to dereference.
    view.part = strips.empty() ? "" : strips.begin()->first;
  }
}
