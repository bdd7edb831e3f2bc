#include "tools/sample_looks.h"

namespace {
std::vector<TRgb> Colours(std::initializer_list<const char*> texts) {
  std::vector<TRgb> colours;
  for (const char* text : texts) colours.push_back(*ParseColourText(text));
  return colours;
}
}  // namespace

TLookRules DefaultSetLooks() {
  TLookRules rules;
  // The art's skin is (247, 230, 217): these tints turn it into light to deep brown skin.
  rules.palettes["skin"] =
      Colours({"#ffffff", "#f9d7bc", "#e7bf7c", "#cc954e", "#925e2a", "#6a4631"});
  rules.palettes["top"] = Colours(
      {"#ffffff", "#4a6ccc", "#c95050", "#4f9e5a", "#e8c65a", "#8060b8", "#5a5a64", "#e08a4a"});
  rules.palettes["trousers"] =
      Colours({"#4a6fa5", "#c8b088", "#3c3c44", "#7a5a3a", "#9a9aa6", "#5a7a4a"});
  rules.palettes["shoes"] = Colours({"#ffffff", "#4a4048", "#8a5a3a", "#c95050"});
  rules.tints = {{{"head", "hand"}, "skin"},
                 {{"torso", "upperarm", "lowerarm"}, "top"},
                 {{"upperleg", "lowerleg"}, "trousers"},
                 {{"foot"}, "shoes"}};
  rules.cells = {{{"upperarm", "lowerarm"}}, {{"upperleg", "lowerleg"}}};
  return rules;
}

TLookRules PixelSetLooks() {
  TLookRules rules;
  // The art's skin is (248, 210, 172) and already light; darker tints give tan to brown skin.
  rules.palettes["skin"] = Colours({"#ffffff", "#f2dcc4", "#dcb088", "#b88660", "#8a6048"});
  rules.tints = {{{"head", "hand", "lowerarm"}, "skin"}};
  rules.cells = {
      {{"head", "torso", "upperarm", "lowerarm", "hand", "upperleg", "lowerleg", "foot"}}};
  return rules;
}

TLookRules RobotSetLooks() {
  TLookRules rules;
  // The art is light steel: a tint is close to the paint it gives.
  rules.palettes["paint"] =
      Colours({"#ffffff", "#f0c040", "#e86a48", "#5a8ee0", "#70c078", "#c080d8", "#8a929e"});
  rules.palettes["trim"] = Colours({"#ffffff", "#9aa2ae", "#f0c040", "#6a7280"});
  rules.tints = {{{"torso", "upperarm", "upperleg", "head"}, "paint"},
                 {{"lowerarm", "hand", "lowerleg", "foot"}, "trim"}};
  return rules;
}
