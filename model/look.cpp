#include "model/look.h"

#include <algorithm>

uint64_t NextRandom(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

TLook RandomLook(const TLook& look, const TImageSet& set, const std::set<std::string>& fixed,
                 uint64_t& state) {
  TLook result = look;
  for (const auto& [part, strip] : set.strips) {
    // The remainder's bias is below 2^-32 for any count a strip can have.
    uint64_t pick = NextRandom(state) % uint64_t(std::max(CellCount(set, part), 1));
    if (!fixed.count(part)) result[part].cell = int32_t(pick);
  }
  return result;
}
