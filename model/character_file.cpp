/*
 * Turns character JSON into a TCharacterFile and back. Reading passes the file's bytes through
 * ReadJsonText to ReadRoot, which checks the version first and then hands values to small
 * checkers; these throw EInvalid with a bare reason, and the public readers add the path and raise
 * EMessage. Writing builds an ordered document and lays it out as text before the save file is
 * created. Both directions walk ExportOptionRows, so an option's key and kind come from the same
 * table row.
 */
#include "model/character_file.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "errors/errors.h"
#include "model/export_option_table.h"
#include "model/json_text.h"
#include "model/text.h"
#include "os/save_file.h"

using nlohmann::json;

namespace {
// A character file is four levels deep; this leaves room for what later versions may add
// while keeping hostile nesting away from the parser's stack of open values.
constexpr int kMaxDepth = 16;

// Why the file is not a character file; turned into the user's message with its path.
using EInvalid = EJsonInvalid;

std::string OpenFailure(const std::string& path, const std::string& reason) {
  return "Could not open character '" + path + "': " + reason;
}

// A path from the file, usable from the working folder.
std::string Resolve(const std::string& stored, const std::string& characterPath) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(characterPath).parent_path();
  // A character path without a folder leaves the stored text as it is. Joining does not collapse
  // dots: "../imagesets/default" stored in "people/a.character" becomes
  // "people/../imagesets/default".
  if (fs::path(stored).is_absolute() || folder.empty()) return stored;
  return (folder / stored).generic_string();
}

// target as written into a file saved at characterPath: relative to its folder.
std::string Relative(std::string target, const std::string& characterPath) {
  namespace fs = std::filesystem;
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  std::error_code error;
  // lexically_relative compares path components as text, so both sides must be absolute and
  // normalised first. A set at /art/sets/a and a character in /art/people give "../sets/a".
  fs::path absoluteTarget = fs::absolute(target, error).lexically_normal();
  fs::path folder = fs::absolute(characterPath, error).parent_path().lexically_normal();
  if (error) return target;
  fs::path relative = absoluteTarget.lexically_relative(folder);
  // An empty result means that no relative path leads there, as between two Windows drives; the
  // absolute path is written instead.
  return relative.empty() ? absoluteTarget.generic_string() : relative.generic_string();
}

int32_t WholeNumber(const json& value, const std::string& key, int64_t lowest, int64_t highest) {
  // The parser stores whole numbers without a minus sign as unsigned. They are compared with
  // highest before the cast to int64_t, because 2^63 or more would turn negative there. So highest
  // must not be negative, and both bounds must fit the int32_t returned. A number written as 3.0
  // is a float and is refused.
  if (value.is_number_unsigned()) {
    uint64_t number = value.get<uint64_t>();
    if (number <= uint64_t(highest) && int64_t(number) >= lowest) return int32_t(number);
  } else if (value.is_number_integer()) {
    int64_t number = value.get<int64_t>();
    if (number >= lowest && number <= highest) return int32_t(number);
  }
  throw EInvalid{"\"" + key + "\" must be a whole number from " + std::to_string(lowest) + " to " +
                 std::to_string(highest)};
}

bool Flag(const json& value, const std::string& key) {
  if (!value.is_boolean()) throw EInvalid{"\"" + key + "\" must be true or false"};
  return value.get<bool>();
}

// The reference points into value, so it lasts only as long as the JSON document does.
const std::string& Text(const json& value, const std::string& key) {
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
    throw EInvalid{"\"" + key + "\" must be a path"};
  }
  return value.get_ref<const std::string&>();
}

// The index of value among words; refused naming them: "\"K\" must be \"a\", \"b\" or \"c\"".
int32_t Choice(const json& value, const std::string& key, const std::vector<const char*>& words) {
  // A value that is not a string ends in the same message as an unknown word.
  if (value.is_string()) {
    for (size_t index = 0; index < words.size(); ++index) {
      if (value.get_ref<const std::string&>() == words[index]) return int32_t(index);
    }
  }
  std::string listed;
  for (size_t index = 0; index < words.size(); ++index) {
    listed += index == 0 ? "" : index + 1 == words.size() ? " or " : ", ";
    listed += "\"" + std::string(words[index]) + "\"";
  }
  throw EInvalid{"\"" + key + "\" must be " + listed};
}

TPartLook ReadPart(const json& value, const std::string& key) {
  if (!value.is_object()) throw EInvalid{"\"" + key + "\" must be an object"};
  // Keys that are absent keep TPartLook's defaults. The cell has no real upper limit here, since
  // the image set is not loaded yet; LoadCharacterDocument compares it with the strip.
  TPartLook part;
  if (auto cell = value.find("cell"); cell != value.end()) {
    part.cell = WholeNumber(*cell, key + ".cell", 0, INT32_MAX);
  }
  if (auto tint = value.find("tint"); tint != value.end()) {
    if (!tint->is_array() || tint->size() != 3) {
      throw EInvalid{"\"" + key + ".tint\" must be [red, green, blue]"};
    }
    part.red = uint8_t(WholeNumber((*tint)[0], key + ".tint", 0, 255));
    part.green = uint8_t(WholeNumber((*tint)[1], key + ".tint", 0, 255));
    part.blue = uint8_t(WholeNumber((*tint)[2], key + ".tint", 0, 255));
  }
  return part;
}

void ReadExport(const json& value, TExportOptions& options) {
  if (!value.is_object()) throw EInvalid{"\"export\" must be an object"};
  if (auto it = value.find("background"); it != value.end()) {
    if (!it->is_string()) throw EInvalid{"\"export.background\" must be a text"};
    try {
      // ParseBackground's EMessage is turned into EInvalid because ParseCharacterFile adds the
      // character's path to that type alone.
      ParseBackground(it->get<std::string>(), options);
    } catch (const EMessage& e) {
      throw EInvalid{"\"export.background\": " + std::string(e.what())};
    }
  }
  // The loop goes over the table, not over the file's keys: unknown keys are never looked at, and
  // an option the file leaves out keeps the value options came with.
  for (const TOptionRow& row : ExportOptionRows()) {
    auto it = value.find(row.key);
    if (it == value.end()) continue;
    const std::string key = "export." + std::string(row.key);
    switch (row.kind) {
      case TOptionKind::Number:
        // Every kind is stored through the same integer setter: a number as itself, a switch as 0
        // or 1, a choice as its index in row.words. Reordering the words therefore changes what a
        // stored index means.
        row.field.set(options, WholeNumber(*it, key, row.lowest, row.highest));
        break;
      case TOptionKind::Switch:
        row.field.set(options, Flag(*it, key));
        break;
      case TOptionKind::Choice:
        row.field.set(options, Choice(*it, key, row.words));
        break;
    }
  }
}

void CheckVersion(const json& root) {
  auto version = root.find("charmaker");
  if (version == root.end()) throw EInvalid{"it has no format version (\"charmaker\")"};
  // Only a larger whole number gets the message about a newer program. Anything else that is not
  // the current version, such as 0, -1 or the text "1", is refused by WholeNumber below, whose
  // range is that single version.
  if (version->is_number_unsigned() && version->get<uint64_t>() > uint64_t(kCharacterVersion)) {
    throw EInvalid{"it was saved by a newer version of charmaker (format version " +
                   version->dump() + "; this one reads version " +
                   std::to_string(kCharacterVersion) + ")"};
  }
  WholeNumber(*version, "charmaker", kCharacterVersion, kCharacterVersion);
}

TCharacterFile ReadRoot(const json& root, const std::string& path) {
  if (!root.is_object()) throw EInvalid{"it holds no JSON object"};
  // The version comes before the other keys, so that a file from a newer program is reported as
  // such and not as a malformed one.
  CheckVersion(root);
  TCharacterFile character;
  auto imageset = root.find("imageset");
  if (imageset == root.end()) throw EInvalid{"it names no image set (\"imageset\")"};
  character.imageset = Resolve(Text(*imageset, "imageset"), path);
  if (auto parts = root.find("parts"); parts != root.end()) {
    if (!parts->is_object()) throw EInvalid{"\"parts\" must be an object"};
    for (const auto& [utf8, value] : parts->items()) {
      std::string name;
      // JSON keys are UTF-8, while part names are kept as one byte per character. On failure name
      // is of no use, so the message quotes the key.
      if (!NameFromUtf8(utf8, name)) {
        throw EInvalid{"the part name \"" + utf8 + "\" has a character above U+00FF"};
      }
      character.parts[name] = ReadPart(value, "parts." + name);
    }
  }
  auto animations = root.find("animations");
  // A missing key, a value of another type and an empty list share one message; past this point
  // the promise of at least one animation holds.
  if (animations == root.end() || !animations->is_array() || animations->empty()) {
    throw EInvalid{"\"animations\" must list at least one animation file"};
  }
  for (const json& animation : *animations) {
    character.animations.push_back(Resolve(Text(animation, "animations"), path));
  }
  if (auto zoom = root.find("zoom"); zoom != root.end()) {
    character.zoom = WholeNumber(*zoom, "zoom", 1, 255);
  }
  if (auto options = root.find("export"); options != root.end()) {
    ReadExport(*options, character.options);
  }
  return character;
}

// One line per key, and one per member of a list or object, each member compact, so that
// a part reads as one line.
std::string Layout(const nlohmann::ordered_json& root) {
  std::string text = "{";
  const char* separator = "\n  ";
  for (const auto& [key, value] : root.items()) {
    text += separator + nlohmann::ordered_json(key).dump() + ": ";
    separator = ",\n  ";
    // Plain values and empty lists or objects stay on the key's line, so an empty "parts" is
    // written as {}.
    if (!value.is_structured() || value.empty()) {
      text += value.dump();
      continue;
    }
    bool object = value.is_object();
    text += object ? "{" : "[";
    const char* inner = "\n    ";
    // For a list, items() yields the positions as member names, which is why the name is written
    // for objects only.
    for (const auto& [member, item] : value.items()) {
      text += inner;
      inner = ",\n    ";
      if (object) text += nlohmann::ordered_json(member).dump() + ": ";
      text += item.dump();
    }
    text += object ? "\n  }" : "\n  ]";
  }
  return text + "\n}\n";
}

}  // namespace

TCharacterFile ParseCharacterFile(const std::string& bytes, const std::string& path) {
  // Empty input is caught before parsing so that it gets a plainer reason than a JSON syntax
  // error.
  if (bytes.empty()) throw EMessage(OpenFailure(path, "the file is empty"));
  try {
    return ReadJsonText(bytes, kMaxDepth, [&](const json& root) { return ReadRoot(root, path); });
  } catch (const EInvalid& e) {
    throw EMessage(OpenFailure(path, e.reason));
  }
}

TCharacterFile ReadCharacterFile(const std::string& path) {
  std::optional<std::string> text;
  try {
    text = ReadJsonFile(path, kMaxCharacterFileBytes,
                        "it is larger than 16 MiB, far more than a character");
  } catch (const EJsonInvalid& e) {
    throw EMessage(OpenFailure(path, e.reason));
  }
  // ReadJsonFile reports a missing file by returning no value rather than by throwing.
  if (!text) throw EMessage(OpenFailure(path, "the file does not exist"));
  return ParseCharacterFile(*text, path);
}

std::string FormatCharacterFile(const TCharacterFile& character, const std::string& path) {
  // The ordered variant keeps keys as they are inserted, so the order of the assignments below is
  // the order in the file; plain json would sort them.
  nlohmann::ordered_json root;
  root["charmaker"] = kCharacterVersion;
  root["imageset"] = Relative(character.imageset, path);
  // Set before the loop so that a character without parts still gets the key.
  root["parts"] = nlohmann::ordered_json::object();
  for (const auto& [name, part] : character.parts) {
    root["parts"][NameToUtf8(TPartName(name))] = {{"cell", part.cell},
                                                  {"tint", {part.red, part.green, part.blue}}};
  }
  root["animations"] = nlohmann::ordered_json::array();
  for (const std::string& animation : character.animations) {
    root["animations"].push_back(Relative(animation, path));
  }
  root["zoom"] = character.zoom;
  const TExportOptions& options = character.options;
  // The double braces matter: a list of pairs that each start with a string becomes an object,
  // while a single pair of braces would make an array of two strings.
  root["export"] = {{"background", BackgroundText(options)}};
  for (const TOptionRow& row : ExportOptionRows()) {
    const int32_t value = row.field.get(options);
    // Leaving the default out loses nothing, because ReadExport fills in options that start from
    // the same defaults.
    if (row.fileOmitsDefault && value == row.field.get(TExportOptions{})) continue;
    switch (row.kind) {
      case TOptionKind::Number:
        root["export"][row.key] = value;
        break;
      case TOptionKind::Switch:
        root["export"][row.key] = value != 0;
        break;
      case TOptionKind::Choice:
        root["export"][row.key] = OptionText(row, value);
        break;
    }
  }
  try {
    return Layout(root);
  } catch (const json::type_error&) {
    // Paths are the file system's bytes; one that is not UTF-8 has no place in JSON text.
    throw EMessage("Could not save character '" + path +
                   "': a path of its image set or animations is not UTF-8 text");
  }
}

void WriteCharacterFile(const TCharacterFile& character, const std::string& path) {
  // The text is complete before TSaveFile is created, so a character that cannot be written as
  // JSON fails before any saving starts.
  std::string text = FormatCharacterFile(character, path);
  try {
    TSaveFile file(path);
    file.WriteAll(text);
    file.Commit();
  } catch (const EWriteError& e) {
    throw EMessage("Could not save character '" + path + "': " + e.what());
  }
}
