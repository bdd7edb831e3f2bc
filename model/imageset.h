// Image sets: a folder imagesets/<name> holding a `setinfo` file and one image strip per
// body part.
//
// setinfo: one raw byte (the cell size, 0..255), then entries of three lines each: part
// name, image file name (relative to the set's folder), cell count (read with TextToInt).
// A line ends at LF or NUL (consumed) or at the end of the file; CR bytes are dropped
// anywhere; reading past the end gives empty lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/document.h"

// Reads the set in folder; name is the set's name as messages quote it. All or nothing.
// Failures, in this order:
//   EMessage "Image set not found '<name>'!"             folder missing or not a folder
//   EMessage "Invalid image set '<name>': Setinfo missing!"  setinfo cannot be opened
//   EReadError naming <folder>/setinfo                   setinfo has no size byte
//   EMessage "Could not load image '<file>'!"            a strip cannot be loaded, or its
//                                                        cell count is below 1 or above its
//                                                        width; <file> is the line as read
TImageSet LoadImageSetFolder(const std::string& folder, const std::string& name);

// LoadImageSetFolder("imagesets/" + name, name).
TImageSet LoadImageSet(const std::string& name);

// Loads the image at path (PNG, JPEG, BMP or TGA) cut into cells cells, each image width /
// cells pixels wide (remainder columns unused) and the full height. Nothing when the file
// cannot be read as an image, is over the pixel budget, or cells is below 1 or above the
// image's width.
std::shared_ptr<TImageStrip> LoadImageStrip(const std::string& path, int32_t cells);
