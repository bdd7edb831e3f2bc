#include "model/document.h"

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

bool SameCharacter(const TDocument& a, const TDocument& b) {
  return a.imageset == b.imageset && a.look == b.look && a.animations == b.animations &&
         a.options == b.options;
}
