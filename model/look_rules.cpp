/*
 * Reads a set's look rules from JSON into TLookRules and writes them back. LoadLookRules fetches
 * the text and hands it to ParseLookRules, where ReadRoot walks the document and throws EInvalid,
 * naming the key, at the first value it refuses; both functions turn such a refusal into an
 * EMessage with the file's path. WriteLookRules goes the other way and has LookRulesJson build the
 * whole text before the file is opened for saving.
 */
#include "model/look_rules.h"

#include <nlohmann/json.hpp>

#include "errors/errors.h"
#include "model/json_text.h"
#include "model/text.h"
#include "os/save_file.h"

using nlohmann::json;

namespace {
// A rules file is three levels deep; hostile nesting stays away from the parser's stack.
constexpr int kMaxDepth = 16;

// Why the file is refused; turned into the user's message with its path.
using EInvalid = EJsonInvalid;

std::string ReadFailure(const std::string& path, const std::string& reason) {
  return "Could not read look rules '" + path + "': " + reason;
}

std::string Quoted(const std::string& key) {
  return "\"" + key + "\"";
}

std::vector<std::string> PartList(const json& value, const std::string& key) {
  if (!value.is_array()) throw EInvalid{Quoted(key) + " must be a list of part names"};
  std::vector<std::string> parts;
  for (const json& item : value) {
    std::string name;
    // The type is tested first because get on a non-string raises a JSON exception, which
    // ReadJsonText would report as text that is not JSON. The name is filled by NameFromUtf8, so
    // the empty test has to come last. An empty list is accepted.
    if (!item.is_string() || !NameFromUtf8(item.get<std::string>(), name) || name.empty()) {
      throw EInvalid{Quoted(key) + " must be a list of part names"};
    }
    parts.push_back(name);
  }
  return parts;
}

// The entries of a list of groups, each an object with "parts".
const json& Groups(const json& root, const std::string& key) {
  // The key must exist, as operator[] on a const object does not handle a missing one; ReadRoot
  // tests contains before it calls. The reference returned points into root and lives as long as
  // it does.
  const json& value = root[key];
  if (!value.is_array()) throw EInvalid{Quoted(key) + " must be a list of groups"};
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string entry = key + "[" + std::to_string(i) + "]";
    if (!value[i].is_object()) throw EInvalid{Quoted(entry) + " must be an object"};
    if (!value[i].contains("parts")) throw EInvalid{Quoted(entry) + " has no \"parts\""};
  }
  return value;
}

void ReadPalettes(const json& value, TLookRules& rules) {
  if (!value.is_object()) throw EInvalid{"\"palettes\" must be an object"};
  for (const auto& [name, colours] : value.items()) {
    const std::string key = "palettes." + name;
    if (!colours.is_array()) throw EInvalid{Quoted(key) + " must be a list of colours"};
    // Refusing empty palettes here means that a tint group read from a file has at least one
    // colour to draw from.
    if (colours.empty()) throw EInvalid{Quoted(key) + " is empty"};
    std::vector<TRgb>& palette = rules.palettes[name];
    for (size_t i = 0; i < colours.size(); ++i) {
      // Stays empty for a value that is no string as well as for one that does not parse, so one
      // message serves both, with a key such as "palettes.hair[2]".
      std::optional<TRgb> colour;
      if (colours[i].is_string()) colour = ParseColourText(colours[i].get<std::string>());
      if (!colour) {
        throw EInvalid{Quoted(key + "[" + std::to_string(i) + "]") + " must be \"#rrggbb\""};
      }
      palette.push_back(*colour);
    }
  }
}

TLookRules ReadRoot(const json& root) {
  if (!root.is_object()) throw EInvalid{"it holds no JSON object"};
  TLookRules rules;
  // Palettes come first, whatever the order of keys in the file, because the tint groups below are
  // checked against them. A section that is absent leaves its list empty, and other keys are
  // ignored.
  if (root.contains("palettes")) ReadPalettes(root["palettes"], rules);
  if (root.contains("tints")) {
    const json& tints = Groups(root, "tints");
    for (size_t i = 0; i < tints.size(); ++i) {
      const std::string entry = "tints[" + std::to_string(i) + "]";
      TTintGroup group;
      group.parts = PartList(tints[i]["parts"], entry + ".parts");
      // A missing palette becomes a null pointer, so that it and a palette of the wrong type share
      // one message without reading an absent key.
      const json* palette = tints[i].contains("palette") ? &tints[i]["palette"] : nullptr;
      if (!palette || !palette->is_string()) {
        throw EInvalid{Quoted(entry + ".palette") + " must name a palette"};
      }
      group.palette = palette->get<std::string>();
      if (!rules.palettes.count(group.palette)) {
        throw EInvalid{Quoted(entry + ".palette") + " names no palette of the file (\"" +
                       group.palette + "\")"};
      }
      rules.tints.push_back(group);
    }
  }
  if (root.contains("cells")) {
    const json& cells = Groups(root, "cells");
    for (size_t i = 0; i < cells.size(); ++i) {
      rules.cells.push_back(
          {PartList(cells[i]["parts"], "cells[" + std::to_string(i) + "].parts")});
    }
  }
  return rules;
}

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
int HexDigit(char c) {
  // Both letter cases count, so 'b' and 'B' give 11. The -1 for other characters is what
  // ParseColourText tests for.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

json PartsJson(const std::vector<std::string>& parts) {
  // Starts as an array so that an empty list is written as [] and not as null. Names go through
  // NameToUtf8, the counterpart of NameFromUtf8 in PartList.
  json list = json::array();
  for (const std::string& part : parts) list.push_back(NameToUtf8(TPartName(part)));
  return list;
}
}  // namespace

std::string ColourText(TRgb colour) {
  static const char* kDigits = "0123456789abcdef";
  std::string text = "#";
  for (uint8_t channel : {colour.r, colour.g, colour.b}) {
    // High half first, then low: 128 is 8 and 0, so (255, 128, 0) becomes "#ff8000". Digits are
    // lower case, so a colour read as "#FF8000" is written back in small letters.
    text += kDigits[channel >> 4];
    text += kDigits[channel & 15];
  }
  return text;
}

std::optional<TRgb> ParseColourText(const std::string& text) {
  // The length test makes the indexes 1 to 6 below valid.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  uint8_t channels[3];
  for (int i = 0; i < 3; ++i) {
    // Channel i has its digits at 1 + 2i and 2 + 2i: in "#ff8000" green is at 3 and 4, and 8 * 16
    // + 0 gives 128. The highest pair, 15 * 16 + 15, is 255 and still fits the byte.
    int high = HexDigit(text[size_t(1 + 2 * i)]), low = HexDigit(text[size_t(2 + 2 * i)]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = uint8_t(high * 16 + low);
  }
  return TRgb{channels[0], channels[1], channels[2]};
}

std::string LookRulesPath(const std::string& folder) {
  return folder + "/" + kLookRulesFile;
}

TLookRules ParseLookRules(const std::string& bytes, const std::string& path) {
  try {
    return ReadJsonText(bytes, kMaxDepth, [](const json& root) { return ReadRoot(root); });
  } catch (const EInvalid& e) {
    throw EMessage(ReadFailure(path, e.reason));
  }
}

std::optional<TLookRules> LoadLookRules(const std::string& folder) {
  const std::string path = LookRulesPath(folder);
  std::optional<std::string> text;
  try {
    text =
        ReadJsonFile(path, kMaxLookRulesBytes, "it is larger than 1 MiB, far more than look rules");
  } catch (const EJsonInvalid& e) {
    throw EMessage(ReadFailure(path, e.reason));
  }
  // A set without a rules file is no error; the caller gets nothing, which differs from a file
  // that holds no groups.
  if (!text) return std::nullopt;
  return ParseLookRules(*text, path);
}

std::string LookRulesJson(const TLookRules& rules) {
  // ordered_json keeps keys as they are inserted: palettes, tints, cells. The plain json type
  // would sort them by name. The sections are created even when there is nothing to put in them,
  // so all three appear in the file.
  nlohmann::ordered_json root;
  root["palettes"] = nlohmann::ordered_json::object();
  for (const auto& [name, colours] : rules.palettes) {
    root["palettes"][name] = nlohmann::ordered_json::array();
    for (TRgb colour : colours) root["palettes"][name].push_back(ColourText(colour));
  }
  root["tints"] = nlohmann::ordered_json::array();
  for (const TTintGroup& group : rules.tints) {
    root["tints"].push_back({{"parts", PartsJson(group.parts)}, {"palette", group.palette}});
  }
  root["cells"] = nlohmann::ordered_json::array();
  for (const TCellGroup& group : rules.cells) {
    root["cells"].push_back({{"parts", PartsJson(group.parts)}});
  }
  // Text is checked for valid UTF-8 when dump runs, not while the tree is built, so the dump calls
  // have to be inside this block.
  try {
    // One line per palette and group keeps the file easy to read and to compare.
    std::string text = "{";
    // Holds the line break alone for the first entry and a comma with it afterwards, so no comma
    // trails the last one; inner does the same one level down.
    const char* separator = "\n  ";
    for (const auto& [key, value] : root.items()) {
      text += separator + nlohmann::ordered_json(key).dump() + ": ";
      separator = ",\n  ";
      // An empty section stays on its line as {} or [] instead of opening a block with nothing in
      // it.
      if (value.empty()) {
        text += value.dump();
        continue;
      }
      const bool object = value.is_object();
      text += object ? "{" : "[";
      const char* inner = "\n    ";
      // For an array items() gives the index as the key, so member is written for objects alone. A
      // tint group comes out as {"parts":["arm"],"palette":"hair"} on one line.
      for (const auto& [member, item] : value.items()) {
        text += inner;
        inner = ",\n    ";
        if (object) text += nlohmann::ordered_json(member).dump() + ": ";
        text += item.dump();
      }
      text += object ? "\n  }" : "\n  ]";
    }
    return text + "\n}\n";
  } catch (const json::type_error&) {
    throw EMessage("Could not save look rules: a palette name is not UTF-8 text");
  }
}

void WriteLookRules(const TLookRules& rules, const std::string& folder) {
  const std::string path = LookRulesPath(folder);
  std::string text;
  // LookRulesJson knows no path, so its message is replaced by one that names the file. Doing this
  // before TSaveFile is created means that a bad palette name stops the save before the file is
  // touched.
  try {
    text = LookRulesJson(rules);
  } catch (const EMessage&) {
    throw EMessage("Could not save look rules '" + path + "': a palette name is not UTF-8 text");
  }
  try {
    TSaveFile file(path);
    file.WriteAll(text);
    // Commit comes after WriteAll has taken the whole text; a failure in either, or in opening, is
    // reported with the path and the reason.
    file.Commit();
  } catch (const EWriteError& e) {
    throw EMessage("Could not save look rules '" + path + "': " + e.what());
  }
}
