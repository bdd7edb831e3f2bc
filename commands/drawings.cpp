#include "commands/drawings.h"

#include <exception>
#include <filesystem>

#include "commands/imagesets.h"
#include "errors/errors.h"
#include "model/dialogs.h"
#include "model/drawing_import.h"
#include "model/drawing_names.h"
#include "os/files.h"
#include "render/drawing_template.h"

namespace fs = std::filesystem;

namespace {
// The reference pose the window draws and reads drawings in.
const char* const kPose = "tpose";

std::string NotesText(const std::vector<std::string>& notes) {
  std::string text;
  for (const std::string& note : notes) text += "\n" + note;
  return text;
}

std::string PartsText(const TImportResult& result) {
  return std::to_string(result.parts.size()) + (result.parts.size() == 1 ? " part" : " parts") +
         " at cell size " + std::to_string(result.setsize);
}

// Imports and reports; answers whether the set was written.
bool Import(const TImportRequest& request, TImportResult& result) {
  try {
    result = ImportDrawing(request);
  } catch (const std::exception& failure) {
    Dialogs.notify(failure.what(), true);
    return false;
  }
  return true;
}
}  // namespace

void WriteDrawingTemplateCommand(const TDocument& doc) {
  const std::string title = "Write Drawing Template";
  if (doc.imageset.size < 1) {
    Dialogs.notify("The image set has a cell size of 0, so it has no drawing to make.", true);
    return;
  }
  auto scale = Dialogs.askNumber(title, "Drawing pixels per image-set pixel:", 1, 1, 8);
  if (!scale) return;
  std::string path = Dialogs.saveFile(title + "...", "OpenRaster Drawings", "ora");
  if (path.empty()) return;
  try {
    auto pose = LoadPose(".", kPose, 0);
    TDrawingFrame drawing{pose->framelist[0].get(), doc.imageset.size, *scale};
    std::vector<std::string> notes = WriteDrawingTemplate(doc.imageset, drawing, path);
    Dialogs.notify("Wrote the drawing template " + path + ": " + std::to_string(drawing.Side()) +
                       " × " + std::to_string(drawing.Side()) +
                       " pixels. Paint over the parts' layers, save, and make an image set of it "
                       "with Image Set > New Image Set from Drawing...." +
                       NotesText(notes),
                   false);
  } catch (const std::exception& failure) {
    Dialogs.notify(failure.what(), true);
  }
}

void NewImageSetFromDrawingCommand(TEditor& editor) {
  NewImageSetFromDrawing(editor, Dialogs.openTypedFile("New Image Set from Drawing...", ".",
                                                       "OpenRaster Drawings", "ora"));
}

void NewImageSetFromDrawing(TEditor& editor, const std::string& drawing) {
  const std::string title = "New Image Set from Drawing";
  if (drawing.empty()) return;
  auto name = Dialogs.askText(title, "Name of the new image set (a folder in imagesets/):",
                              fs::path(drawing).stem().string());
  if (!name) return;
  if (!IsSetName(*name)) {
    Dialogs.notify(
        std::string("An image set's name is ") + kSetNameRule + ": " + JoinNames({*name}) + ".",
        true);
    return;
  }
  auto scale = Dialogs.askNumber(title, "Drawing pixels per image-set pixel:", 1, 1, 8);
  if (!scale) return;
  const std::string folder = "imagesets/" + *name;
  if (KindOfFile(folder) != TFileKind::Missing &&
      !Dialogs.confirm("Image set '" + *name + "' exists. Replace it?", true)) {
    return;
  }
  TImportRequest request;
  request.source = {drawing, kPose, 0, *scale};
  request.folder = folder;
  TImportResult result;
  if (!Import(request, result)) return;
  if (!ChangeImageSetPath(editor, folder)) return;
  Dialogs.notify("Made image set " + *name + " of " + drawing + ": " + PartsText(result) + "." +
                     NotesText(result.notes),
                 false);
}

void UpdateFromDrawingCommand(TEditor& editor) {
  const std::string folder = editor.doc.imageset.folder;
  const std::string name = LastPathComponent(folder);
  auto source = ReadImageSetSource(folder);
  if (!source) {
    Dialogs.notify("Image set '" + name +
                       "' was not made from a drawing. Make one with Image Set > New Image Set "
                       "from Drawing... first.",
                   true);
    return;
  }
  TImportRequest request;
  request.source = *source;
  request.folder = folder;
  TImportResult result;
  if (!Import(request, result)) return;
  try {
    ReloadImageSet(editor, folder, name);
  } catch (const std::exception& failure) {
    Dialogs.notify(failure.what(), true);
    return;
  }
  std::string text = "Updated " + name + " from " + source->drawing + ": " + PartsText(result);
  if (result.notes.empty()) {
    Dialogs.status(text);
  } else {
    Dialogs.notify(text + "." + NotesText(result.notes), false);
  }
}
