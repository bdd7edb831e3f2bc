// Contact sheets: many looks of one character side by side, so that a crowd can be judged at a
// glance. Each look is drawn as the export draws a frame (render/export.h): the first frame of
// the first animation, at the export's frame size, on the export's background.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/document.h"
#include "raster/image.h"
#include "render/export.h"

constexpr int32_t kContactColumns = 10;  // looks in a full row

// count looks in rows of kContactColumns (fewer when there are fewer looks), laid out as a rows
// sheet is: cells of the frame side with the export's padding around and between them.
TSheetLayout ContactLayout(int32_t count, int32_t side, int32_t padding);

// The picture of doc in look: what a contact sheet holds for it. Without an animation frame the
// character is drawn in no pose (the background only).
TRgbaImage LookPicture(const TDocument& doc, const TLook& look);

// Writes the contact sheet of looks of doc to path (a PNG, atomically), one row of looks at a
// time. Raises EMessage "Could not write contact sheet '<path>': <reason>" when the sheet
// would not fit in memory a row at a time or the file cannot be written; an existing file is
// then unchanged.
void WriteContactSheet(const TDocument& doc, const std::vector<TLook>& looks,
                       const std::string& path);
