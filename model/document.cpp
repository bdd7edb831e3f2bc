#include "model/document.h"

#include <algorithm>

int32_t CellCount(const TImageSet& set, const std::string& part) {
  auto it = set.strips.find(part);
  return it == set.strips.end() || !it->second ? 0 : int32_t(it->second->cells.size());
}

TPartLook PartLookOf(const TLook& look, const std::string& part) {
  auto it = look.find(part);
  return it == look.end() ? TPartLook{} : it->second;
}

TLook DefaultLook(const TImageSet& set) {
  TLook look;
  for (const auto& [part, strip] : set.strips) look[part] = TPartLook{};
  return look;
}

namespace {
// A character file keeps the animations' files: an edited copy of an animation is the same
// entry of the list as long as it stays with its file (its own unsaved mark tells the rest).
bool SameListEntry(const std::shared_ptr<TAnim>& a, const std::shared_ptr<TAnim>& b) {
  if (a == b) return true;
  return a && b && !a->path.empty() && a->path == b->path && a->name == b->name;
}
}  // namespace

bool SameCharacter(const TDocument& a, const TDocument& b) {
  return a.imageset == b.imageset && a.look == b.look &&
         std::equal(a.animations.begin(), a.animations.end(), b.animations.begin(),
                    b.animations.end(), SameListEntry) &&
         a.options == b.options;
}
