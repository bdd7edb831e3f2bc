// Writing an image set made from a drawing: setinfo, one PNG strip per part, and a `source`
// file naming the drawing it came from, which Update from Drawing reads (readers of image sets
// that do not know it never open it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/drawing_cut.h"

// Where a set was made from, so that the same import can run again.
struct TImageSetSource {
  std::string drawing;         // the .ora file, as a path usable from the working folder
  std::string pose = "tpose";  // the animation file in animations/ holding the pose
  int32_t frame = 0;           // the pose's frame in it
  int32_t scale = 1;           // K, 1..8
};

// The setinfo bytes for parts with cell size setsize: the size byte, then per part its name,
// its strip's file name and its cell count, each on a line of its own.
std::vector<uint8_t> EncodeSetinfo(int32_t setsize, const std::vector<TCutPart>& parts);
// The file name of part's strip: the name itself where it is plain letters, digits, '-' and
// '_', otherwise "part-N" for its place in the list; then ".png".
std::string StripFileName(const std::string& part, size_t index);

// Writes the whole set into folder, all or nothing, replacing an existing folder there.
// Raises EMessage "Could not write image set '<folder>': <reason>", also when the drawing's
// path holds a line break (the source file keeps one key per line).
void WriteImageSetFolder(const std::string& folder, int32_t setsize,
                         const std::vector<TCutPart>& parts, const TImageSetSource& source);

// The source the set in folder was made from; nothing when it has no readable source file.
// The drawing's path is stored relative to the set's folder and given back usable from here.
// Raises EMessage naming the file and the key when the frame or the scale is not a whole
// number in its range.
std::optional<TImageSetSource> ReadImageSetSource(const std::string& folder);
