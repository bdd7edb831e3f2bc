// Image sets from layered drawings in the window: a template of the current set to paint
// over, a new set from a drawing, and the current set made again from its drawing.
#pragma once

#include <string>

#include "commands/editor.h"

// Image Set > Write Drawing Template...: asks for the scale and the .ora file, and writes the
// current image set in the reference pose (animations/tpose, frame 0) there.
void WriteDrawingTemplateCommand(const TDocument& doc);
// Image Set > New Image Set from Drawing...: asks for the drawing, the new set's name (a
// folder in imagesets/; an existing one is replaced only after a question) and the scale,
// writes the set and dresses the character in it as Change image set... does (one undo step).
void NewImageSetFromDrawingCommand(TEditor& editor);
// The same for the drawing at path (a dropped .ora file), from the question for the name on.
void NewImageSetFromDrawing(TEditor& editor, const std::string& drawing);
// Image Set > Update from Drawing (F5): imports the drawing the current set was made from
// again, into the same folder, keeping each part's cell and tint where the new strips allow.
void UpdateFromDrawingCommand(TEditor& editor);
