// The atlas beside a sprite sheet: the common "JSON hash" form with animations and
// meta.frameTags, which game engines' sprite-sheet loaders read without any change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/sheet_info.h"
#include "render/sheet_layout.h"

// One row of the sheet as the atlas names it.
struct TAtlasRow {
  std::string name;    // distinct among the sheet's rows (DistinctNames)
  int32_t frames = 0;  // real frames; the empty cells after them get no entry
};

// The names in order, the second and later of equal names taking " 2", " 3", ... (a number
// that an earlier name already has is skipped), so that every result is distinct.
std::vector<std::string> DistinctNames(const std::vector<std::string>& names);

// The atlas text for info: frames named "0", "1", ... over every animation's frames in order,
// each with its rectangle in the sheet, "trimmed" as the frame says, "spriteSourceSize" its
// place in the full frame (left, top and the rectangle's size), "sourceSize" frameSide on a
// side and "duration" frameMs; frames that share a rectangle each get their own name. An
// animation without frames has no animation or tag.
std::string AtlasJson(const TSheetInfo& info);

// The description of a sheet of layout whose rows are rows, in the PNG file image (a bare
// file name), every frame lasting frameMs milliseconds: row i's frame k lies untrimmed in the
// cell at (CellLeft(k), CellLeft(i)), and a row of no frames is an animation without frames.
TSheetInfo RowsSheetInfo(const TSheetLayout& layout, const std::vector<TAtlasRow>& rows,
                         const std::string& image, int32_t frameMs);

// AtlasJson(RowsSheetInfo(layout, rows, image, frameMs)).
std::string AtlasJson(const TSheetLayout& layout, const std::vector<TAtlasRow>& rows,
                      const std::string& image, int32_t frameMs);
