// Image sets from layered drawings in the window: a template of the current set to paint
// over, a new set from a drawing, and the current set made again from its drawing.
#pragma once

#include <optional>
#include <string>

#include "commands/context.h"
#include "model/drawing_import.h"

// Image Set > Write Drawing Template...: asks for the scale and the .ora file, and writes the
// current image set in the reference pose (animations/tpose, frame 0) there.
void WriteDrawingTemplateCommand(const TContext& context);
// Image Set > New Image Set from Drawing...: asks for the drawing, the new set's name (a
// folder in imagesets/, asked again while it cannot be one; an existing set is replaced only
// after a question whose default is Cancel) and, unless the drawing says it (a template's
// guide layer does), the scale; writes the set and dresses the character in it as Change image
// set... does (one undo step).
void NewImageSetFromDrawingCommand(TContext& context);
// The same for the drawing at path (a dropped .ora file), from the question for the name on.
void NewImageSetFromDrawing(TContext& context, const std::string& drawing);
// Image Set > Update from Drawing (F5): imports the drawing the current set was made from
// again, into the same folder, keeping each part's cell and tint where the new strips allow.
// Success shows in the status bar, or in a box when something was left out.
void UpdateFromDrawingCommand(TContext& context);

// Where the current set was made from; nothing when it was not made from a drawing. Unless
// quiet, says so in a box, or why its source file cannot be read.
std::optional<TImageSetSource> CurrentDrawing(const TContext& context, bool quiet);
// Imports source's drawing into the current set's folder and loads the set again as F5 does
// (one undo step), remembering what the import left out in editor.watch. Raises the import's
// or the loader's failure and changes nothing when it fails.
TImportResult UpdateImageSetFromDrawing(TEditor& editor, const TImageSetSource& source);
// "Updated knight from knight.ora: 8 parts".
std::string UpdatedText(const std::string& folder, const std::string& drawing,
                        const TImportResult& result);
