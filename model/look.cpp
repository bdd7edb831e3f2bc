/*
 * Draws random looks from one 64-bit state, so the same seed and inputs give the same looks.
 * RandomLook first gives the parts cells of their own, then lets cell groups replace them, then
 * colours the tint groups. RandomLooks carries the state from one look to the next.
 * RulesForRandomLooks supplies the rules from the set's folder and falls back to none, with a
 * note, when their file is refused.
 */
#include "model/look.h"

#include <algorithm>

#include "errors/errors.h"
#include "model/text.h"

uint64_t NextRandom(uint64_t& state) {
  // Unsigned arithmetic wraps modulo 2^64, so any state is valid, 0 included, and a call moves it
  // by one fixed step.
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {
// A group's parts that set has and no earlier group of its kind named; claims them.
std::vector<std::string> Members(const std::vector<std::string>& parts, const TImageSet& set,
                                 std::set<std::string>& claimed) {
  std::vector<std::string> members;
  for (const std::string& part : parts) {
    // The order of the two tests matters: a part the set lacks is not claimed. A name repeated
    // within one group is dropped by the same insert.
    if (set.strips.count(part) && claimed.insert(part).second) members.push_back(part);
  }
  return members;
}

const std::string* FirstFixed(const std::vector<std::string>& members,
                              const std::set<std::string>& fixed) {
  for (const std::string& part : members) {
    if (fixed.count(part)) return &part;
  }
  return nullptr;
}
}  // namespace

TLook RandomLook(const TLook& look, const TImageSet& set, const TLookRules& rules,
                 const TFixedParts& fixed, uint64_t& state) {
  TLook result = look;
  for (const auto& [part, strip] : set.strips) {
    // The remainder's bias is below 2^-32 for any count a strip can have.
    uint64_t pick = NextRandom(state) % uint64_t(std::max(CellCount(set, part), 1));
    if (!fixed.cells.count(part)) result[part].cell = int32_t(pick);
  }
  std::set<std::string> claimed;
  for (const TCellGroup& group : rules.cells) {
    const std::vector<std::string> members = Members(group.parts, set, claimed);
    int32_t count = INT32_MAX;
    for (const std::string& part : members) count = std::min(count, CellCount(set, part));
    // Drawn before the empty test below, so a group without members still uses up its number and
    // later groups keep theirs.
    const uint64_t pick = NextRandom(state) % uint64_t(std::max(count, 1));
    if (members.empty()) continue;
    const std::string* anchor = FirstFixed(members, fixed.cells);
    // A fixed part was skipped in the first loop, so this is still the cell look gave it. If that
    // is 5, a member with 6 cells takes 5 and one with 4 keeps its own number.
    const int32_t cell = anchor ? result[*anchor].cell : int32_t(pick);
    for (const std::string& part : members) {
      if (!fixed.cells.count(part) && cell < CellCount(set, part)) result[part].cell = cell;
    }
  }
  // Cell and tint groups claim separately, so a part may be in one of each.
  claimed.clear();
  for (const TTintGroup& group : rules.tints) {
    const std::vector<std::string> members = Members(group.parts, set, claimed);
    auto palette = rules.palettes.find(group.palette);
    const size_t size = palette == rules.palettes.end() ? 0 : palette->second.size();
    // A missing or empty palette counts as size 1 here, which avoids a division by zero and still
    // uses up the draw.
    const uint64_t pick = NextRandom(state) % std::max(size, size_t(1));
    if (members.empty() || size == 0) continue;
    const std::string* anchor = FirstFixed(members, fixed.tints);
    // A whole TPartLook is copied, but just its three colour channels are handed on below, so the
    // members keep their own cells.
    TPartLook tint = result[anchor ? *anchor : members.front()];
    if (!anchor) {
      const TRgb colour = palette->second[pick];
      tint.red = colour.r, tint.green = colour.g, tint.blue = colour.b;
    }
    for (const std::string& part : members) {
      if (fixed.tints.count(part)) continue;
      TPartLook& target = result[part];
      target.red = tint.red, target.green = tint.green, target.blue = tint.blue;
    }
  }
  return result;
}

std::vector<TLook> RandomLooks(const TLook& look, const TImageSet& set, const TLookRules& rules,
                               const TFixedParts& fixed, int32_t count, uint64_t seed) {
  std::vector<TLook> looks;
  uint64_t state = seed;
  // A look starts from the state the last one left: with 5 parts, 2 cell groups and 1 tint group
  // that is 8 draws further on. The original look is passed each time, so results do not build on
  // each other.
  for (int32_t k = 0; k < count; ++k) looks.push_back(RandomLook(look, set, rules, fixed, state));
  return looks;
}

TLook RandomLook(const TLook& look, const TImageSet& set, const std::set<std::string>& fixed,
                 uint64_t& state) {
  return RandomLook(look, set, TLookRules(), TFixedParts{fixed, {}}, state);
}

TLookRules RulesForRandomLooks(const TImageSet& set, std::vector<std::string>& notes) {
  std::optional<TLookRules> rules;
  if (set.folder.empty()) return {};  // no set loaded
  try {
    rules = LoadLookRules(set.folder);
  } catch (const EMessage& e) {
    notes.push_back(std::string(e.what()) + "; random looks pick every part on its own");
    return {};
  }
  if (!rules) return {};
  std::set<std::string> told;
  auto note = [&](const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
      // Parts present in the set are skipped before told is touched, and a missing part named by
      // several groups is noted once.
      if (set.strips.count(part) || !told.insert(part).second) continue;
      notes.push_back(LookRulesPath(set.folder) + ": the image set has no part '" +
                      NameToUtf8(TPartName(part)) + "'; skipped");
    }
  };
  for (const TTintGroup& group : rules->tints) note(group.parts);
  for (const TCellGroup& group : rules->cells) note(group.parts);
  return *rules;
}
