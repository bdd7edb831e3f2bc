// Look rules: an image set's palettes and cell groups (imagesets/NAME/looks.json), which random
// looks follow so that hands match the face and an outfit stays whole.
//
//   {"palettes": {"skin": ["#f3d2b3", "#8d5524"], "cloth": ["#ffffff", "#3b5dc9"]},
//    "tints": [{"parts": ["head", "hand"], "palette": "skin"}],
//    "cells": [{"parts": ["torso", "upperarm", "lowerarm"]}]}
//
// Each entry of "tints" draws one colour of its palette for all its parts; each entry of "cells"
// draws one cell number for all its parts. Every key is optional. Part names are the code
// points U+0000..U+00FF of their JSON strings, one per byte, as in character files. Keys the
// program does not know are ignored. Plain C++: nothing here needs a window.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "raster/image.h"

constexpr const char* kLookRulesFile = "looks.json";
// A rules file is a few hundred bytes; anything near this is not one.
constexpr uint64_t kMaxLookRulesBytes = uint64_t(1) << 20;

struct TTintGroup {
  std::vector<std::string> parts;  // part names (bytes), in file order
  std::string palette;             // a key of TLookRules::palettes
  bool operator==(const TTintGroup&) const = default;
};

struct TCellGroup {
  std::vector<std::string> parts;  // part names (bytes), in file order
  bool operator==(const TCellGroup&) const = default;
};

struct TLookRules {
  std::map<std::string, std::vector<TRgb>> palettes;  // name (UTF-8) -> at least one colour
  std::vector<TTintGroup> tints;                      // in file order
  std::vector<TCellGroup> cells;                      // in file order
  bool operator==(const TLookRules&) const = default;
};

// The rules file of the image set in folder: folder + "/looks.json".
std::string LookRulesPath(const std::string& folder);

// Reads the rules of the image set in folder. Nothing when the set has no rules file. Raises
// EMessage "Could not read look rules '<path>': <reason>" when the file is not a regular file,
// is larger than kMaxLookRulesBytes, cannot be read, or ParseLookRules refuses it.
std::optional<TLookRules> LoadLookRules(const std::string& folder);

// The same from the file's bytes; path names the file in messages. The reason names the key:
// not JSON text, a key of the wrong type ("tints[1].parts" must be a list of part names), a
// colour not "#rrggbb" ("palettes.skin[2]"), an empty palette, a tint group naming a palette
// the file lacks.
TLookRules ParseLookRules(const std::string& bytes, const std::string& path);

// The JSON text of rules, which ParseLookRules reads back to the same record. Raises EMessage
// when a palette name is not UTF-8 text.
std::string LookRulesJson(const TLookRules& rules);

// Writes LookRulesJson to the set's rules file atomically. Raises EMessage
// "Could not save look rules '<path>': <reason>"; an existing file is then unchanged.
void WriteLookRules(const TLookRules& rules, const std::string& folder);

// "#rrggbb" (lower case) for colour, and back (either case); nothing when text is not so.
std::string ColourText(TRgb colour);
std::optional<TRgb> ParseColourText(const std::string& text);
