// Look rules files: what a good file gives, and that each kind of broken file is refused with a
// message naming the file and the key.
#include "model/look_rules.h"

#include <filesystem>

#include "gtest/gtest.h"
#include "tests/support/message.h"
#include "tests/support/scratch.h"

namespace {
// Serves only as the name in messages; the tests pass the text itself and create no file here.
const std::string kPath = "sets/x/looks.json";

std::string Refusal(const std::string& text) {
  return MessageOf([&] { ParseLookRules(text, kPath); });
}
}  // namespace

TEST(LookRulesTest, AGoodFileGivesPalettesAndGroupsInOrder) {
  // The keys "note" and "version" mean nothing to the rules and are passed over without a failure.
  TLookRules rules = ParseLookRules(R"({
    "palettes": {"skin": ["#F3D2B3", "#8d5524"], "cloth": ["#ffffff"]},
    "tints": [{"parts": ["head", "hand"], "palette": "skin"},
              {"parts": ["torso"], "palette": "cloth", "note": "ignored"}],
    "cells": [{"parts": ["torso", "upperarm", "lowerarm"]}],
    "version": 7})",
                                    kPath);
  // Two hex digits make a channel, in either case: F3 is 15 * 16 + 3 = 243, D2 is 210 and B3 is
  // 179.
  EXPECT_EQ(rules.palettes.at("skin"), (std::vector<TRgb>{{243, 210, 179}, {141, 85, 36}}));
  EXPECT_EQ(rules.palettes.at("cloth"), (std::vector<TRgb>{{255, 255, 255}}));
  ASSERT_EQ(rules.tints.size(), 2u);
  EXPECT_EQ(rules.tints[0], (TTintGroup{{"head", "hand"}, "skin"}));
  EXPECT_EQ(rules.tints[1], (TTintGroup{{"torso"}, "cloth"}));
  ASSERT_EQ(rules.cells.size(), 1u);
  EXPECT_EQ(rules.cells[0].parts, (std::vector<std::string>{"torso", "upperarm", "lowerarm"}));
  // Every key is optional, and a part name's code points are its bytes.
  EXPECT_EQ(ParseLookRules("{}", kPath), TLookRules());
  EXPECT_EQ(ParseLookRules(R"({"cells": [{"parts": ["\u00e9t\u00e9"]}]})", kPath).cells[0].parts,
            (std::vector<std::string>{"\xe9t\xe9"}));
}

TEST(LookRulesTest, EachKindOfBrokenFileIsRefusedNamingTheFileAndTheKey) {
  const std::string prefix = "Could not read look rules '" + kPath + "': ";
  struct TCase {
    const char* text;
    const char* reason;  // what follows the prefix; a trailing '*' matches any rest
  };
  // Rows that test a tint's parts mostly define the palette too, so that the parts are the only
  // fault. Where a text has two faults, the reason shows which check comes first: a group without
  // parts that names an undefined palette is refused for its parts, and deep nesting is reported
  // although the text holds no object either. Indexes in the reasons count from 0, so the second
  // group is "tints[1]".
  const TCase cases[] = {
      {"", "it is not JSON text (*"},
      {"{\"palettes\": ", "it is not JSON text (*"},
      {"[1, 2]", "it holds no JSON object"},
      {R"({"palettes": []})", "\"palettes\" must be an object"},
      {R"({"palettes": {"skin": "#ffffff"}})", "\"palettes.skin\" must be a list of colours"},
      {R"({"palettes": {"skin": []}})", "\"palettes.skin\" is empty"},
      {R"({"palettes": {"skin": ["#fff"]}})", "\"palettes.skin[0]\" must be \"#rrggbb\""},
      {R"({"palettes": {"skin": ["#ffffff", "#gg0000"]}})",
       "\"palettes.skin[1]\" must be \"#rrggbb\""},
      {R"({"palettes": {"skin": ["#ffffff", 16777215]}})",
       "\"palettes.skin[1]\" must be \"#rrggbb\""},
      {R"({"tints": {}})", "\"tints\" must be a list of groups"},
      {R"({"tints": [["head"]]})", "\"tints[0]\" must be an object"},
      {R"({"tints": [{"palette": "skin"}]})", "\"tints[0]\" has no \"parts\""},
      {R"({"palettes": {"skin": ["#ffffff"]}, "tints": [{"parts": "head", "palette": "skin"}]})",
       "\"tints[0].parts\" must be a list of part names"},
      {R"({"palettes": {"skin": ["#ffffff"]}, "tints": [{"parts": [""], "palette": "skin"}]})",
       "\"tints[0].parts\" must be a list of part names"},
      {R"({"tints": [{"parts": ["head"]}]})", "\"tints[0].palette\" must name a palette"},
      {R"({"palettes": {"skin": ["#ffffff"]},
           "tints": [{"parts": ["head"], "palette": "skin"}, {"parts": ["leg"], "palette": "hair"}]})",
       "\"tints[1].palette\" names no palette of the file (\"hair\")"},
      {R"({"cells": [{"parts": ["torso", 3]}]})",
       "\"cells[0].parts\" must be a list of part names"},
      {R"({"cells": [{"parts": ["\u0100"]}]})", "\"cells[0].parts\" must be a list of part names"},
      {R"({"cells": "torso"})", "\"cells\" must be a list of groups"},
      {"[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]", "it is nested deeper than 16 levels"},
  };
  for (const TCase& c : cases) {
    const std::string message = Refusal(c.text);
    std::string expected = prefix + c.reason;
    // For these rows only the text up to the opening bracket is fixed. The star is taken off and
    // just that many leading characters are compared; the details of the JSON failure may vary.
    if (expected.back() == '*') {
      expected.pop_back();
      EXPECT_EQ(message.substr(0, expected.size()), expected) << c.text;
    } else {
      EXPECT_EQ(message, expected) << c.text;
    }
  }
}

TEST(LookRulesTest, WrittenRulesReadBackTheSameAndAMissingFileIsNoRules) {
  TScratchDir dir;
  // Must run before WriteLookRules puts a file there: a missing looks.json gives nullopt and no
  // failure.
  EXPECT_FALSE(LoadLookRules(dir.path).has_value());
  TLookRules rules;
  rules.palettes["skin"] = {{243, 210, 179}, {0, 0, 0}};
  rules.palettes["paint"] = {{1, 2, 254}};
  // The byte e9 alone is not valid UTF-8, so this name survives only if it is written as the code
  // point e9 and read back as one byte.
  rules.tints = {{{"head", "hand\xe9"}, "skin"}, {{"torso"}, "paint"}};
  rules.cells = {{{"torso", "upperarm"}}, {{"upperleg", "lowerleg"}}};
  WriteLookRules(rules, dir.path);
  EXPECT_EQ(LoadLookRules(dir.path), rules);
  // Each channel is padded to two lower-case digits: 1 gives 01, 2 gives 02 and 254 gives fe.
  EXPECT_EQ(ColourText({1, 2, 254}), "#0102fe");
  // A folder in the file's place, and a file far too large, are refused, not read.
  TScratchDir other;
  // A second scratch folder is needed because dir already has a file of this name.
  other.MakeDir("looks.json");
  EXPECT_EQ(
      MessageOf([&] { LoadLookRules(other.path); }),
      "Could not read look rules '" + other.path + "/looks.json': it is a folder, not a file");
  // One byte above the limit. Spaces alone are no JSON either, so getting the size message shows
  // that the size is checked before the text is parsed.
  dir.Write("looks.json", std::string(kMaxLookRulesBytes + 1, ' '));
  EXPECT_EQ(MessageOf([&] { LoadLookRules(dir.path); }),
            "Could not read look rules '" + dir.path +
                "/looks.json': it is larger than 1 MiB, far more than look rules");
}
