/*
 * Saves, creates and lists animations, telling edited ones from saved ones by version number. A
 * successful write records the version that the file now holds, and the list mark and the question
 * before dropping work both ask AnimUnsaved about it. Changes to the document's list go through
 * Apply or Amend, and the view is pointed at the new animation afterwards.
 */
#include "commands/anim_save.h"

#include <algorithm>
#include <memory>

#include "commands/anim_edit.h"
#include "commands/history.h"
#include "errors/errors.h"
#include "model/anim_file.h"
#include "model/anim_versions.h"
#include "model/dialogs.h"
#include "model/pose_edit.h"
#include "os/files.h"

namespace {
// Writes anim to path; false after showing why not.
bool Write(const TDialogs& dialogs, const TAnim& anim, const std::string& path) {
  // Only EMessage becomes a box and a false result; an exception of another type passes on to the
  // caller.
  try {
    WriteAnimFile(anim, path);
  } catch (const EMessage& failure) {
    dialogs.notify(failure.what(), true);
    return false;
  }
  return true;
}
}  // namespace

void SaveAnimationCommand(TContext& context) {
  TEditor& editor = context.editor;
  const std::shared_ptr<TAnim> anim = editor.view.anim;
  if (!anim) return;
  if (anim->path.empty()) {
    SaveAnimationAsCommand(context);
    return;
  }
  // Returning here keeps the recorded version as it was, so a failed write is not counted as a
  // save.
  if (!Write(context.dialogs, *anim, anim->path)) return;
  SetWrittenAnimVersion(editor.versions, anim->path, anim->version);
  context.dialogs.status("Saved animation " + anim->path);
}

void SaveAnimationAsCommand(TContext& context) {
  TEditor& editor = context.editor;
  TView& view = editor.view;
  if (!view.anim) return;
  const std::string path = context.dialogs.saveFileIn("Save Animation As...", "animations/");
  if (path.empty() || !Write(context.dialogs, *view.anim, path)) return;
  // Name and path are set on a copy, since the listed animation itself must stay unchanged.
  auto saved = std::make_shared<TAnim>(*view.anim);
  saved->name = LastPathComponent(path);
  saved->path = path;
  // Version 0 means "as its own file holds it", which another file does not.
  if (saved->version == 0) saved->version = NewAnimVersion(editor.versions);
  SetWrittenAnimVersion(editor.versions, path, saved->version);
  // The search matches view.anim by pointer, so it has to run before the view takes the copy. With
  // -1 the file is still written and the view updated, but the list is left alone.
  const int32_t position = ShownAnimPosition(editor.doc, view);
  if (position >= 0) {
    auto edit = [&](TDocument& doc) { doc.animations[size_t(position)] = saved; };
    // Another file in the list is a change of the character; the same file is not.
    if (saved->name != view.anim->name || saved->path != view.anim->path) {
      Apply(editor, "Animation File", edit);
    } else {
      Amend(editor, edit);
    }
  }
  view.anim = saved;
  context.dialogs.status("Saved animation " + path);
}

void NewAnimationCommand(TEditor& editor) {
  TView& view = editor.view;
  if (!view.frame) return;
  auto anim = std::make_shared<TAnim>();
  anim->name = kUntitledAnim;
  anim->version = NewAnimVersion(editor.versions);
  std::shared_ptr<TFrame> frame = CopyFrame(*view.frame);
  // Matches the frame's index in its new list, whatever number it had in the animation it was
  // copied from.
  frame->num = 0;
  anim->framelist.push_back(frame);
  Apply(editor, "New Animation", [&](TDocument& doc) { doc.animations.push_back(anim); });
  // Counted after the append: with three animations before, the new one is at row 3.
  view.row = int32_t(editor.doc.animations.size()) - 1;
  view.anim = anim;
  view.frame = frame;
  view.drag = {};
  RequestCanvasRedraw(view);
}

std::string AnimListText(const TAnimVersions& versions, const TAnim& anim) {
  return AnimUnsaved(versions, anim) ? anim.name + "*" : anim.name;
}

std::vector<std::string> UnsavedAnimationNames(const TEditor& editor) {
  std::vector<std::string> names;
  for (const auto& anim : editor.doc.animations) {
    if (!anim || !AnimUnsaved(editor.versions, *anim)) continue;
    // Two unsaved animations may share a name, such as kUntitledAnim, and the question should list
    // it once.
    if (std::find(names.begin(), names.end(), anim->name) == names.end()) {
      names.push_back(anim->name);
    }
  }
  return names;
}

bool MayDropUnsavedAnimations(const TContext& context, const std::string& question) {
  const TEditor& editor = context.editor;
  const std::vector<std::string> names = UnsavedAnimationNames(editor);
  if (names.empty()) return true;
  std::string listed;
  for (const std::string& name : names) listed += (listed.empty() ? "'" : ", '") + name + "'";
  const std::string text = names.size() == 1 ? "Animation " + listed + " has not been saved. "
                                             : "Animations " + listed + " have not been saved. ";
  return context.dialogs.confirm(text + question + "?", true);
}
