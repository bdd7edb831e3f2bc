// The look rules reader on arbitrary bytes: it either gives rules whose every palette has a
// colour and whose every tint group names one of them, which write back and read again to the
// same rules, or raises its message.
#include <cstdlib>
#include <string>

#include "errors/errors.h"
#include "model/look_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  TLookRules rules;
  try {
    rules = ParseLookRules(bytes, "/fuzz/looks.json");
  } catch (const EMessage&) {
    return 0;
  }
  for (const auto& [name, colours] : rules.palettes) {
    if (colours.empty()) std::abort();
  }
  for (const TTintGroup& group : rules.tints) {
    if (!rules.palettes.count(group.palette)) std::abort();
  }
  if (ParseLookRules(LookRulesJson(rules), "/fuzz/looks.json") != rules) std::abort();
  return 0;
}
