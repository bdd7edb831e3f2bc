/*
 * Keeps the current image set in step with the drawing it was made from, and opens that drawing
 * for editing. DrawingToWatch names the file to observe, and a save of it arrives at
 * DrawingSavedCommand, which imports it through UpdateImageSetFromDrawing. The notes kept in
 * editor.watch from the last import decide whether the outcome goes to the status bar or needs a
 * box. Commands that need the source get it from CurrentDrawing, quietly on the watch's side and
 * with a message when the user asked.
 */
#include "commands/drawing_watch.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <set>

#include "commands/drawings.h"
#include "model/dialogs.h"
#include "os/files.h"

namespace {
// A note with its numbers left out: the same part losing 31% and then 29% of its art is the
// same thing left out again, which a save need not be told twice.
std::string NoteKind(const std::string& note) {
  // Drops the digits and keeps all else, so "lost 31%" and "lost 29%" both become "lost %" and
  // compare equal.
  std::string kind;
  for (char c : note)
    if (!std::isdigit(static_cast<unsigned char>(c))) kind += c;
  return kind;
}

std::vector<std::string> NewNotes(const std::vector<std::string>& before,
                                  const std::vector<std::string>& now) {
  // Only the earlier notes fill this set, so two new notes of the same kind are both reported, in
  // their original order.
  std::set<std::string> seen;
  for (const std::string& note : before) seen.insert(NoteKind(note));
  std::vector<std::string> fresh;
  std::copy_if(now.begin(), now.end(), std::back_inserter(fresh),
               [&](const std::string& note) { return !seen.count(NoteKind(note)); });
  return fresh;
}
}  // namespace

std::string DrawingToWatch(const TContext& context) {
  const TEditor& editor = context.editor;
  if (!editor.watch.on) return "";
  auto source = CurrentDrawing(context, true);
  return source ? source->drawing : "";
}

void DrawingSavedCommand(TContext& context, const std::string& path) {
  TEditor& editor = context.editor;
  if (!editor.watch.on) return;
  auto source = CurrentDrawing(context, true);
  // The set may have changed since the watch was placed, so the path is compared with the drawing
  // the set names at this moment.
  if (!source || source->drawing != path) return;
  const std::string folder = editor.doc.imageset.folder;
  // The notes of an earlier import of another set tell nothing about this one.
  std::vector<std::string> before;
  // The old notes have to be copied before the import, since UpdateImageSetFromDrawing overwrites
  // editor.watch.notes with the new ones. Read afterwards, they would match the result and nothing
  // would ever count as new.
  if (editor.watch.folder == folder) before = editor.watch.notes;
  TImportResult result;
  try {
    result = UpdateImageSetFromDrawing(editor, *source);
  } catch (const std::exception& failure) {
    context.dialogs.notify(std::string(failure.what()) + "\nImage set '" +
                               LastPathComponent(folder) +
                               "' stays as it was; saving the drawing again tries again.",
                           true);
    return;
  }
  std::string text = UpdatedText(folder, source->drawing, result);
  std::vector<std::string> fresh = NewNotes(before, result.notes);
  // Notes that were already told do not bring up a box again; the status bar reports the update
  // alone.
  if (fresh.empty()) {
    context.dialogs.status(text);
    return;
  }
  for (const std::string& note : fresh) text += "\n" + note;
  context.dialogs.notify(text, false);
}

void ToggleDrawingWatchCommand(TContext& context) {
  TEditor& editor = context.editor;
  // Only the switch changes. The remembered folder and notes stay, so after turning the watch on
  // again the next save is still compared with the last import.
  editor.watch.on = !editor.watch.on;
  context.dialogs.status(editor.watch.on ? "The image set follows its drawing when it is saved"
                                         : "The image set no longer follows its drawing");
}

void EditDrawingCommand(const TContext& context) {
  const TEditor& editor = context.editor;
  auto source = CurrentDrawing(context, false);
  // CurrentDrawing was asked not to be quiet, so it has already told the user why there is no
  // source.
  if (!source) return;
  const std::string& drawing = source->drawing;
  // Checked before the desktop is asked, so that a missing drawing or a folder in its place gets
  // its own message instead of the one about having no program.
  if (TFileKind kind = KindOfFile(drawing); kind != TFileKind::Regular) {
    context.dialogs.notify("The drawing '" + drawing + "' that image set '" +
                               LastPathComponent(editor.doc.imageset.folder) + "' was made from " +
                               (kind == TFileKind::Missing ? "is not there." : "is not a file."),
                           true);
    return;
  }
  if (!context.dialogs.openInDefaultProgram(drawing)) {
    context.dialogs.notify(
        "This desktop has no program set to open OpenRaster drawings (.ora). Open '" + drawing +
            "' in your paint program, or choose one for .ora files in the "
            "desktop's settings.",
        true);
    return;
  }
  context.dialogs.status("Opened " + LastPathComponent(drawing) +
                         " in the desktop's program for it");
}
