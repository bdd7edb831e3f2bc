// Character files (*.character): the whole look as UTF-8 JSON, so that a character can be
// saved, reopened and exported again.
//
//   {"charmaker": 1,
//    "imageset": "../imagesets/default",
//    "parts": {"head": {"cell": 1, "tint": [255, 255, 255]}},
//    "animations": ["../animations/default", "../animations/run"],
//    "zoom": 1,
//    "export": {"background": "magenta", "padding": 0, "frameMs": 100, "split": false,
//               "atlas": true, "frameSize": 64, "layout": "packed", "maxSize": 4096,
//               "godot": false, "preview": "none"}}
//
// Paths are relative to the folder of the character file, with '/' between folders; an
// absolute path is taken as it is. A part name's bytes are the code points U+0000..U+00FF of
// its JSON string, one per byte. Keys the program does not know are ignored.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/export_options.h"

constexpr int32_t kCharacterVersion = 1;
// A character file is a few hundred bytes; anything near this is not one.
constexpr uint64_t kMaxCharacterFileBytes = uint64_t(16) << 20;

struct TCharacterFile {
  std::string imageset;                 // the set's folder (see the paths below)
  TLook parts;                          // by part name (bytes); missing parts: cell 0,
                                        // untinted
  std::vector<std::string> animations;  // animation files, in list order; at least one
  int32_t zoom = 1;                     // 1..255
  TExportOptions options;
  bool operator==(const TCharacterFile&) const = default;
};

// Reads the character file at path. Its paths come back usable from the working folder: a
// relative path is joined to path's folder. Raises EMessage
// "Could not open character '<path>': <reason>" when the file is missing, not a regular file
// (a folder, a named pipe), larger than kMaxCharacterFileBytes, not JSON (invalid UTF-8,
// nested deeper than any character file), from a newer version of the program, or not in
// the form above (a key of the wrong type, a number out of range). Never blocks on a pipe.
TCharacterFile ReadCharacterFile(const std::string& path);

// The same from the file's bytes; path only names the file in messages and anchors the
// relative paths.
TCharacterFile ParseCharacterFile(const std::string& bytes, const std::string& path);

// The JSON text for character saved at path: its paths (as usable from the working folder)
// are written relative to path's folder. Raises EMessage when a path or name cannot be
// written as UTF-8 text.
std::string FormatCharacterFile(const TCharacterFile& character, const std::string& path);

// Writes FormatCharacterFile to path atomically (a temporary file moved into place). Raises
// EMessage "Could not save character '<path>': <reason>"; an existing file is then unchanged.
void WriteCharacterFile(const TCharacterFile& character, const std::string& path);
