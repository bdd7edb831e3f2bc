// The atlas beside a sprite sheet: the common "JSON hash" form with animations and
// meta.frameTags, which game engines' sprite-sheet loaders read without any change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/export.h"

// One row of the sheet as the atlas names it.
struct TAtlasRow {
  std::string name;    // distinct among the sheet's rows (DistinctNames)
  int32_t frames = 0;  // real frames; the empty cells after them get no entry
};

// The names in order, the second and later of equal names taking " 2", " 3", ... (a number
// that an earlier name already has is skipped), so that every result is distinct.
std::vector<std::string> DistinctNames(const std::vector<std::string>& names);

// The atlas text for a sheet of layout whose rows are rows, in the PNG file image (a bare
// file name), every frame lasting frameMs milliseconds. Frames are named "0", "1", ... over
// the real frames, row by row; a row without frames has no animation or tag.
std::string AtlasJson(const TSheetLayout& layout, const std::vector<TAtlasRow>& rows,
                      const std::string& image, int32_t frameMs);
