// A reader of Godot 4's text resource syntax (.tres, .tscn) for the tests: sections with
// their attributes, "key = value" properties, and the values our files use (strings,
// StringNames, numbers, bools, null, arrays, dictionaries, and constructor calls such as
// Rect2(...), ExtResource("id"), SubResource("id")). And a check of a SpriteFrames resource
// against the sheet it describes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "render/sheet_info.h"

struct TGodotValue {
  enum class TKind { Null, Bool, Int, Float, String, StringName, Array, Dictionary, Call };
  TKind kind = TKind::Null;
  bool boolean = false;            // Bool
  double number = 0;               // Int and Float
  std::string text;                // String and StringName as UTF-8; Call: the callee's name
  std::vector<TGodotValue> items;  // Array: the elements; Call: the arguments
  std::vector<std::pair<TGodotValue, TGodotValue>> entries;  // Dictionary, in file order

  // The Dictionary entry whose key is the String key, or nullptr.
  const TGodotValue* Find(const std::string& key) const;
  // A Call to callee with one String argument: that argument; otherwise nullptr.
  const std::string* CallArgument(const std::string& callee) const;
};

struct TGodotSection {
  std::string tag;  // "gd_resource", "ext_resource", "sub_resource", "resource", ...
  std::vector<std::pair<std::string, TGodotValue>> attributes;  // inside the brackets
  std::vector<std::pair<std::string, TGodotValue>> properties;  // the key = value lines

  const TGodotValue* Attribute(const std::string& key) const;
  const TGodotValue* Property(const std::string& key) const;
};

// The sections of text in order. Raises std::runtime_error "line N: ..." on a syntax error.
std::vector<TGodotSection> ReadGodotText(const std::string& text);

// What is wrong with text as the SpriteFrames resource of info: a header of the right type,
// format and load_steps; resources declared before use, with distinct ids; every reference
// resolving; every region inside the PNG; one AtlasTexture per distinct frame; the
// animations, names, speed and frames (region and margin) as info says. Empty when all is
// right; a syntax error is one problem.
std::vector<std::string> SpriteFramesProblems(const std::string& text, const TSheetInfo& info);
