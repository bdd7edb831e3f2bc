#include "commands/character.h"

#include <exception>

#include "commands/anim_save.h"
#include "commands/appearance.h"
#include "commands/history.h"
#include "commands/imagesets.h"
#include "model/character_load.h"
#include "model/controls.h"
#include "model/errors.h"
#include "model/state.h"
#include "model/text.h"
#include "platform/dialogs.h"

namespace {
const char* const kFilterName = "Character Files";
const char* const kExtension = "character";

// A character file names its animations' files, so an animation made here must have one
// first; false after saying so.
bool AnimationsHaveFiles() {
  for (const auto& anim : Doc.animations) {
    if (anim && anim->path.empty() && anim->version != 0) {
      Dialogs.notify("Animation '" + anim->name +
                         "' has no file yet. Save it with Save Animation As... first.",
                     true);
      return false;
    }
  }
  return true;
}

void SaveTo(const std::string& path) {
  try {
    WriteCharacterFile(CharacterFileOf(Doc), path);
  } catch (const EMessage& failure) {
    Dialogs.notify(failure.what(), true);
    return;
  }
  Doc.path = path;
  MarkSaved();
  Dialogs.status("Saved " + path);
}
}  // namespace

void ShowNewDocument(TDocument doc) {
  Doc = std::move(doc);
  View.anim = Doc.animations.empty() ? nullptr : Doc.animations.front();
  View.frame = View.anim && !View.anim->framelist.empty() ? View.anim->framelist.front() : nullptr;
  AnimList.selected = -1;
  ShowPartsOfSet(0);
  StartHistory();
  RequestCanvasRedraw();
}

bool MayReplaceCharacter(const std::string& question) {
  if (IsModified() && !Dialogs.confirm("Character has not been saved. " + question + "?", true)) {
    return false;
  }
  return MayDropUnsavedAnimations(question);
}

void OpenCharacterCommand() {
  if (!MayReplaceCharacter()) return;
  std::string path =
      Dialogs.openTypedFile("Open Character...", "characters/", kFilterName, kExtension);
  if (path.empty()) return;
  OpenCharacterPath(path);
}

bool OpenCharacterPath(const std::string& path) {
  std::vector<std::string> dropped;
  TDocument doc;
  try {
    doc = LoadCharacterDocument(ReadCharacterFile(path), path, dropped);
  } catch (const EMessage& failure) {
    Dialogs.notify(failure.what(), true);
    return false;
  }
  doc.path = path;
  ShowNewDocument(std::move(doc));
  if (!dropped.empty()) {
    std::string names;
    for (const std::string& part : dropped) {
      names += (names.empty() ? "'" : ", '") + NameToUtf8(TPartName(part)) + "'";
    }
    Dialogs.status("The image set has no part " + names + "; left out of the character.");
  }
  return true;
}

void NewCharacterCommand() {
  if (!MayReplaceCharacter("Start a new character")) return;
  TDocument doc;
  try {
    doc = StartupDocument();
  } catch (const std::exception& failure) {
    Dialogs.notify(failure.what(), true);
    return;
  }
  ShowNewDocument(std::move(doc));
}

void SaveCharacterCommand() {
  if (!AnimationsHaveFiles()) return;
  if (Doc.path.empty()) {
    SaveCharacterAsCommand();
    return;
  }
  SaveTo(Doc.path);
}

void SaveCharacterAsCommand() {
  if (!AnimationsHaveFiles()) return;
  std::string path = Dialogs.saveFile("Save Character As...", kFilterName, kExtension);
  if (!path.empty()) SaveTo(path);
}
