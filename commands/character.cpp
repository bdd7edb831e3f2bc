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
bool AnimationsHaveFiles(const TDocument& doc) {
  for (const auto& anim : doc.animations) {
    if (anim && anim->path.empty() && anim->version != 0) {
      Dialogs.notify("Animation '" + anim->name +
                         "' has no file yet. Save it with Save Animation As... first.",
                     true);
      return false;
    }
  }
  return true;
}

void SaveTo(TEditor& editor, const std::string& path) {
  try {
    WriteCharacterFile(CharacterFileOf(editor.doc), path);
  } catch (const EMessage& failure) {
    Dialogs.notify(failure.what(), true);
    return;
  }
  editor.doc.path = path;
  MarkSaved(editor);
  Dialogs.status("Saved " + path);
}
}  // namespace

void ShowNewDocument(TEditor& editor, TDocument doc) {
  editor.doc = std::move(doc);
  TView& view = editor.view;
  const auto& list = editor.doc.animations;
  view.anim = list.empty() ? nullptr : list.front();
  view.frame = view.anim && !view.anim->framelist.empty() ? view.anim->framelist.front() : nullptr;
  view.row = -1;
  ShowPartOfSet(editor.doc, view, "");
  StartHistory(editor);
  RequestCanvasRedraw(view);
}

bool MayReplaceCharacter(const TEditor& editor, const std::string& question) {
  if (IsModified(editor) &&
      !Dialogs.confirm("Character has not been saved. " + question + "?", true)) {
    return false;
  }
  return MayDropUnsavedAnimations(editor, question);
}

void OpenCharacterCommand(TEditor& editor) {
  if (!MayReplaceCharacter(editor)) return;
  std::string path =
      Dialogs.openTypedFile("Open Character...", "characters/", kFilterName, kExtension);
  if (path.empty()) return;
  OpenCharacterPath(editor, path);
}

bool OpenCharacterPath(TEditor& editor, const std::string& path) {
  std::vector<std::string> dropped;
  TDocument doc;
  try {
    doc = LoadCharacterDocument(ReadCharacterFile(path), path, dropped, editor.versions);
  } catch (const EMessage& failure) {
    Dialogs.notify(failure.what(), true);
    return false;
  }
  doc.path = path;
  ShowNewDocument(editor, std::move(doc));
  if (!dropped.empty()) {
    std::string names;
    for (const std::string& part : dropped) {
      names += (names.empty() ? "'" : ", '") + NameToUtf8(TPartName(part)) + "'";
    }
    Dialogs.status("The image set has no part " + names + "; left out of the character.");
  }
  return true;
}

void NewCharacterCommand(TEditor& editor) {
  if (!MayReplaceCharacter(editor, "Start a new character")) return;
  TDocument doc;
  try {
    doc = StartupDocument(editor.versions);
  } catch (const std::exception& failure) {
    Dialogs.notify(failure.what(), true);
    return;
  }
  ShowNewDocument(editor, std::move(doc));
}

void SaveCharacterCommand(TEditor& editor) {
  if (!AnimationsHaveFiles(editor.doc)) return;
  if (editor.doc.path.empty()) {
    SaveCharacterAsCommand(editor);
    return;
  }
  SaveTo(editor, editor.doc.path);
}

void SaveCharacterAsCommand(TEditor& editor) {
  if (!AnimationsHaveFiles(editor.doc)) return;
  std::string path = Dialogs.saveFile("Save Character As...", kFilterName, kExtension);
  if (!path.empty()) SaveTo(editor, path);
}
