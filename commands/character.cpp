/*
 * Opens, starts and saves whole character documents. Opening and starting first ask whether
 * unsaved work may go, then build the new document in a local variable and pass it to
 * ShowNewDocument, which swaps it into the editor, resets the view and restarts the history. Both
 * save commands check that the listed animations have files and end in SaveTo, which alone records
 * the path and the saved point.
 */
#include "commands/character.h"

#include <exception>

#include "commands/anim_save.h"
#include "commands/history.h"
#include "commands/imagesets.h"
#include "errors/errors.h"
#include "model/character_load.h"
#include "model/dialogs.h"
#include "model/text.h"

namespace {
const char* const kFilterName = "Character Files";
const char* const kExtension = "character";

// A character file names its animations' files, so an animation made here must have one
// first; false after saying so.
bool AnimationsHaveFiles(const TDialogs& dialogs, const TDocument& doc) {
  for (const auto& anim : doc.animations) {
    // Empty list entries are skipped, and an animation of version 0 passes even without a path.
    if (anim && anim->path.empty() && anim->version != 0) {
      dialogs.notify("Animation '" + anim->name +
                         "' has no file yet. Save it with Save Animation As... first.",
                     true);
      return false;
    }
  }
  return true;
}

void SaveTo(TContext& context, const std::string& path) {
  TEditor& editor = context.editor;
  try {
    WriteCharacterFile(CharacterFileOf(editor.doc), path);
  } catch (const EMessage& failure) {
    context.dialogs.notify(failure.what(), true);
    return;
  }
  // The path and the saved point change only after the write has succeeded, so a failed Save As
  // leaves the document with its former path and still counted as modified.
  editor.doc.path = path;
  MarkSaved(editor);
  context.dialogs.status("Saved " + path);
}
}  // namespace

void ShowNewDocument(TEditor& editor, TDocument doc) {
  // The document goes in first because everything below reads from it: the view takes its
  // animation and frame from the new list, and the history starts from the finished state.
  editor.doc = std::move(doc);
  TView& view = editor.view;
  const auto& list = editor.doc.animations;
  view.anim = list.empty() ? nullptr : list.front();
  // With no animation or an empty frame list the frame is null, which StepFrame in the animation
  // commands checks for.
  view.frame = view.anim && !view.anim->framelist.empty() ? view.anim->framelist.front() : nullptr;
  view.row = -1;
  ShowPartOfSet(editor.doc, view, "");
  StartHistory(editor);
  RequestCanvasRedraw(view);
}

bool MayReplaceCharacter(const TContext& context, const std::string& question) {
  const TEditor& editor = context.editor;
  // Refusing the first question returns at once, so the one about unsaved animations is asked only
  // when the character itself may go.
  if (IsModified(editor) &&
      !context.dialogs.confirm("Character has not been saved. " + question + "?", true)) {
    return false;
  }
  return MayDropUnsavedAnimations(context, question);
}

void OpenCharacterCommand(TContext& context) {
  if (!MayReplaceCharacter(context)) return;
  std::string path =
      context.dialogs.openTypedFile("Open Character...", "characters/", kFilterName, kExtension);
  if (path.empty()) return;
  OpenCharacterPath(context, path);
}

bool OpenCharacterPath(TContext& context, const std::string& path) {
  TEditor& editor = context.editor;
  std::vector<std::string> dropped;
  TDocument doc;
  try {
    // Loads into a local document, so an exception on the way leaves the editor's document, view
    // and history untouched.
    doc = LoadCharacterDocument(ReadCharacterFile(path), path, dropped, editor.versions);
  } catch (const EMessage& failure) {
    context.dialogs.notify(failure.what(), true);
    return false;
  }
  doc.path = path;
  ShowNewDocument(editor, std::move(doc));
  if (!dropped.empty()) {
    std::string names;
    for (const std::string& part : dropped) {
      // The first name gets only an opening quote and later ones a comma before it, so parts head
      // and legs read 'head', 'legs'.
      names += (names.empty() ? "'" : ", '") + NameToUtf8(TPartName(part)) + "'";
    }
    context.dialogs.status("The image set has no part " + names + "; left out of the character.");
  }
  return true;
}

void NewCharacterCommand(TContext& context) {
  TEditor& editor = context.editor;
  if (!MayReplaceCharacter(context, "Start a new character")) return;
  TDocument doc;
  try {
    doc = StartupDocument(editor.versions);
  } catch (const std::exception& failure) {
    context.dialogs.notify(failure.what(), true);
    return;
  }
  ShowNewDocument(editor, std::move(doc));
}

void SaveCharacterCommand(TContext& context) {
  TEditor& editor = context.editor;
  if (!AnimationsHaveFiles(context.dialogs, editor.doc)) return;
  // Save As repeats the animation check because it is also a command of its own; here the check
  // comes first so that both routes refuse alike.
  if (editor.doc.path.empty()) {
    SaveCharacterAsCommand(context);
    return;
  }
  SaveTo(context, editor.doc.path);
}

void SaveCharacterAsCommand(TContext& context) {
  TEditor& editor = context.editor;
  if (!AnimationsHaveFiles(context.dialogs, editor.doc)) return;
  std::string path = context.dialogs.saveFile("Save Character As...", kFilterName, kExtension);
  if (!path.empty()) SaveTo(context, path);
}
