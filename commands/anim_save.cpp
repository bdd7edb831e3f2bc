#include "commands/anim_save.h"

#include <algorithm>
#include <memory>

#include "commands/anim_edit.h"
#include "commands/history.h"
#include "model/anim_file.h"
#include "model/anim_versions.h"
#include "model/controls.h"
#include "model/errors.h"
#include "model/pose_edit.h"
#include "model/state.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace {
// Writes anim to path; false after showing why not.
bool Write(const TAnim& anim, const std::string& path) {
  try {
    WriteAnimFile(anim, path);
  } catch (const EMessage& failure) {
    Dialogs.notify(failure.what(), true);
    return false;
  }
  return true;
}
}  // namespace

void SaveAnimationCommand() {
  if (!View.anim) return;
  if (View.anim->path.empty()) {
    SaveAnimationAsCommand();
    return;
  }
  if (!Write(*View.anim, View.anim->path)) return;
  SetWrittenAnimVersion(View.anim->path, View.anim->version);
  Dialogs.status("Saved animation " + View.anim->path);
}

void SaveAnimationAsCommand() {
  if (!View.anim) return;
  const std::string path = Dialogs.saveFileIn("Save Animation As...", "animations/");
  if (path.empty() || !Write(*View.anim, path)) return;
  auto saved = std::make_shared<TAnim>(*View.anim);
  saved->name = LastPathComponent(path);
  saved->path = path;
  // Version 0 means "as its own file holds it", which another file does not.
  if (saved->version == 0) saved->version = NewAnimVersion();
  SetWrittenAnimVersion(path, saved->version);
  const int32_t position = ShownAnimPosition();
  if (position >= 0) {
    // Another file in the list is a change of the character; the same file is not.
    if (saved->name != View.anim->name || saved->path != View.anim->path) {
      RecordChange("Animation File");
    }
    Doc.animations[size_t(position)] = saved;
  }
  View.anim = saved;
  Dialogs.status("Saved animation " + path);
}

void NewAnimationCommand() {
  if (!View.frame) return;
  auto anim = std::make_shared<TAnim>();
  anim->name = kUntitledAnim;
  anim->version = NewAnimVersion();
  std::shared_ptr<TFrame> frame = CopyFrame(*View.frame);
  frame->num = 0;
  anim->framelist.push_back(frame);
  RecordChange("New Animation");
  Doc.animations.push_back(anim);
  AnimList.selected = int(Doc.animations.size()) - 1;
  View.anim = anim;
  View.frame = frame;
  View.drag = {};
  RequestCanvasRedraw();
}

std::string AnimListText(const TAnim& anim) {
  return AnimUnsaved(anim) ? anim.name + "*" : anim.name;
}

std::vector<std::string> UnsavedAnimationNames() {
  std::vector<std::string> names;
  for (const auto& anim : Doc.animations) {
    if (!anim || !AnimUnsaved(*anim)) continue;
    if (std::find(names.begin(), names.end(), anim->name) == names.end()) {
      names.push_back(anim->name);
    }
  }
  return names;
}

bool MayDropUnsavedAnimations(const std::string& question) {
  const std::vector<std::string> names = UnsavedAnimationNames();
  if (names.empty()) return true;
  std::string listed;
  for (const std::string& name : names) listed += (listed.empty() ? "'" : ", '") + name + "'";
  const std::string text = names.size() == 1 ? "Animation " + listed + " has not been saved. "
                                             : "Animations " + listed + " have not been saved. ";
  return Dialogs.confirm(text + question + "?", true);
}
