/*
 * Moves image sets to and from layered drawings: writes a template of the current set, makes a new
 * set from a drawing, and imports a set's drawing again. Each command gathers its answers first
 * and touches files only afterwards, and failures thrown by the import or the writer end in a box.
 * A new set is written to its folder and then loaded into the character, while an update imports
 * into the current folder and reloads it. Both routes leave the folder and the import's notes in
 * editor.watch, where the drawing watch compares them with the next import.
 */
#include "commands/drawings.h"

#include <exception>
#include <filesystem>
#include <optional>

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

// Every note brings its own leading line break, so the result can be appended straight to a
// sentence and adds nothing when there are no notes.
std::string NotesText(const std::vector<std::string>& notes) {
  std::string text;
  for (const std::string& note : notes) text += "\n" + note;
  return text;
}

// One part at size 32 gives "1 part at cell size 32", two give "2 parts at cell size 32".
std::string PartsText(const TImportResult& result) {
  return std::to_string(result.parts.size()) + (result.parts.size() == 1 ? " part" : " parts") +
         " at cell size " + std::to_string(result.setsize);
}

}  // namespace

void WriteDrawingTemplateCommand(const TContext& context) {
  const TDocument& doc = context.editor.doc;
  const std::string title = "Write Drawing Template";
  if (doc.imageset.size < 1) {
    context.dialogs.notify("The image set has a cell size of 0, so it has no drawing to make.",
                           true);
    return;
  }
  auto scale = context.dialogs.askNumber(title, "Drawing pixels per image-set pixel:", 1, 1, 8);
  if (!scale) return;
  std::string path = context.dialogs.saveFile(title + "...", "OpenRaster Drawings", "ora");
  if (path.empty()) return;
  try {
    auto pose = LoadPose(".", kPose, 0);
    // The frame is passed as a plain pointer into the pose, so pose has to stay alive until
    // WriteDrawingTemplate has returned.
    TDrawingFrame drawing{pose->framelist[0].get(), doc.imageset.size, *scale};
    std::vector<std::string> notes = WriteDrawingTemplate(doc.imageset, drawing, path);
    context.dialogs.notify(
        "Wrote the drawing template " + path + ": " + std::to_string(drawing.Side()) + " × " +
            std::to_string(drawing.Side()) +
            " pixels. Paint over the parts' layers, save, and make an image set of it "
            "with Image Set > New Image Set from Drawing...." +
            NotesText(notes),
        false);
  } catch (const std::exception& failure) {
    context.dialogs.notify(failure.what(), true);
  }
}

void NewImageSetFromDrawingCommand(TContext& context) {
  NewImageSetFromDrawing(context, context.dialogs.openTypedFile("New Image Set from Drawing...",
                                                                ".", "OpenRaster Drawings", "ora"));
}

void NewImageSetFromDrawing(TContext& context, const std::string& drawing) {
  TEditor& editor = context.editor;
  const std::string title = "New Image Set from Drawing";
  if (drawing.empty()) return;
  // Read first: a drawing that says how it was made needs no question about it.
  TReadDrawing read;
  try {
    read = ReadDrawingFile(drawing);
  } catch (const std::exception& failure) {
    context.dialogs.notify(failure.what(), true);
    return;
  }
  // Suggests the file's name without folder and extension: art/knight.ora offers knight.
  std::string name = fs::path(drawing).stem().string();
  for (;;) {
    auto answer =
        context.dialogs.askText(title, "Name of the new image set (a folder in imagesets/):", name);
    if (!answer) return;
    // The answer replaces the suggestion, so after a refused name the question comes back with the
    // user's own text to correct.
    name = *answer;
    if (IsSetName(name)) break;
    context.dialogs.notify(
        std::string("An image set's name is ") + kSetNameRule + ": " + JoinNames({name}) + ".",
        true);
  }
  TImportRequest request;
  // Starts with frame 0 of the reference pose at scale 1; the scale is replaced below only when
  // the drawing does not tell its origin.
  request.source = {drawing, kPose, 0, 1};
  if (!read.origin) {
    auto scale = context.dialogs.askNumber(title, "Drawing pixels per image-set pixel:", 1, 1, 8);
    if (!scale) return;
    request.source.scale = *scale;
    // Marks the scale as the user's answer. For a drawing with a known origin no question is asked
    // and this stays unset.
    request.scalegiven = true;
  }
  const std::string folder = "imagesets/" + name;
  // Anything already at that path brings up the question, a plain file as well as a folder. It is
  // asked before the import, which is what writes there.
  if (KindOfFile(folder) != TFileKind::Missing &&
      !context.dialogs.confirmReplace("Image set '" + name + "' exists. Replace it?")) {
    return;
  }
  request.folder = folder;
  TImportResult result;
  try {
    // Hands over the drawing read at the start, so the file is not read a second time and the
    // import works on the same content that decided the scale question. The variable read must not
    // be used after this.
    result = ImportReadDrawing(request, std::move(read));
  } catch (const std::exception& failure) {
    context.dialogs.notify(failure.what(), true);
    return;
  }
  // The set is on disk by now. If the character does not change over to it, the watch keeps its
  // former folder and notes, which still belong to the set in use.
  if (!ChangeImageSetPath(context, folder)) return;
  editor.watch.folder = folder;
  // Remembered so that the first save under the watch reports only what this import has not
  // already told.
  editor.watch.notes = result.notes;
  context.dialogs.notify("Made image set " + name + " of " + drawing + ": " + PartsText(result) +
                             "." + NotesText(result.notes),
                         false);
}

std::optional<TImageSetSource> CurrentDrawing(const TContext& context, bool quiet) {
  const TEditor& editor = context.editor;
  const std::string folder = editor.doc.imageset.folder;
  std::optional<TImageSetSource> source;
  try {
    // With no folder the source stays empty, which is then treated like a set that was not made
    // from a drawing.
    if (!folder.empty()) source = ReadImageSetSource(folder);
  } catch (const std::exception& failure) {
    if (!quiet) context.dialogs.notify(failure.what(), true);
    // A source that cannot be read and a set without one both come back as nothing; only the
    // message differs, so callers need a single check.
    return std::nullopt;
  }
  if (!source && !quiet) {
    context.dialogs.notify(
        "Image set '" + LastPathComponent(folder) +
            "' was not made from a drawing. Make one with Image Set > New Image Set "
            "from Drawing... first.",
        true);
  }
  return source;
}

TImportResult UpdateImageSetFromDrawing(TEditor& editor, const TImageSetSource& source) {
  // Held as a copy because the reload below works on the very document this name comes from, and
  // the name is needed again after it.
  const std::string folder = editor.doc.imageset.folder;
  TImportRequest request;
  request.source = source;
  request.folder = folder;
  // The order matters: an import that throws never reaches the reload, and the watch is updated
  // only once both have succeeded. After a failure the earlier notes are still there for the next
  // comparison.
  TImportResult result = ImportDrawing(request);
  ReloadImageSet(editor, folder, LastPathComponent(folder));
  editor.watch.folder = folder;
  editor.watch.notes = result.notes;
  return result;
}

std::string UpdatedText(const std::string& folder, const std::string& drawing,
                        const TImportResult& result) {
  return "Updated " + LastPathComponent(folder) + " from " + LastPathComponent(drawing) + ": " +
         std::to_string(result.parts.size()) + (result.parts.size() == 1 ? " part" : " parts");
}

void UpdateFromDrawingCommand(TContext& context) {
  TEditor& editor = context.editor;
  auto source = CurrentDrawing(context, false);
  if (!source) return;
  TImportResult result;
  try {
    result = UpdateImageSetFromDrawing(editor, *source);
  } catch (const std::exception& failure) {
    context.dialogs.notify(failure.what(), true);
    return;
  }
  std::string text = UpdatedText(editor.doc.imageset.folder, source->drawing, result);
  // An update the user asked for tells every note each time, unlike one set off by the watch,
  // which leaves out those of a kind already told.
  if (result.notes.empty()) {
    context.dialogs.status(text);
  } else {
    context.dialogs.notify(text + "." + NotesText(result.notes), false);
  }
}
