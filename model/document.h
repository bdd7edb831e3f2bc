// The document: everything a character file keeps, as one plain record. The window works on
// one (commands/editor.h); charmaker-export and the tests make their own. Drawing and export take
// a document as a parameter and change nothing in it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/export_options.h"
#include "model/records.h"
#include "raster/image.h"

// How one body part looks.
struct TPartLook {
  int32_t cell = 0;                            // index into the part's strip, 0 = the first
  uint8_t red = 255, green = 255, blue = 255;  // tint, multiplied into the artwork; white
                                               // leaves its colours as they are
  bool operator==(const TPartLook&) const = default;
};

// By body-part name (one byte per character, as setinfo names it). A part without an entry
// shows cell 0, untinted.
using TLook = std::map<std::string, TPartLook>;

// A loaded image set. The strips are shared, never changed once loaded, so copies of a
// document (the history's) cost a map of pointers.
struct TImageSet {
  std::string folder;  // as it was loaded from, usable from the working folder
  int32_t size = 0;    // pixels: one character cell, and one unit of joint positions
  std::map<std::string, std::shared_ptr<TImageStrip>> strips;  // part -> strip
  bool operator==(const TImageSet&) const = default;
};

struct TDocument {
  TImageSet imageset;
  TLook look;                                      // every part of the set has an entry
  std::vector<std::shared_ptr<TAnim>> animations;  // the list, in order; shared, and replaced
                                                   // rather than changed once listed
  int32_t zoom = 1;                                // 1..255: a view setting the file keeps
  TExportOptions options;
  std::string path;  // the .character file opened or saved last; empty: Untitled
};

// The number of cells of part's strip; 0 when the set has no such part.
int32_t CellCount(const TImageSet& set, const std::string& part);
// The look of part, as drawn: cell 0, untinted when the look has no entry.
TPartLook PartLookOf(const TLook& look, const std::string& part);
// Every part of set at cell 0, untinted: the look a new character has.
TLook DefaultLook(const TImageSet& set);

// Whether a and b hold the same character, as a file would keep it: the image set, the
// look, the animation list (in the same order, the same records or records of the same file
// under the same name: an edited pose is the animation file's change, not the character's)
// and the export options. The zoom and the file's path do not count: neither is an edit of
// the character.
bool SameCharacter(const TDocument& a, const TDocument& b);
