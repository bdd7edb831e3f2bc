#include "commands/anim_edit.h"

#include "commands/history.h"
#include "model/anim_versions.h"
#include "model/controls.h"
#include "model/state.h"
#include "platform/dialogs.h"

int32_t ShownAnimPosition() {
  if (!View.anim) return -1;
  for (size_t k = 0; k < Doc.animations.size(); ++k) {
    if (Doc.animations[k] == View.anim) return int32_t(k);
  }
  return -1;
}

int32_t ShownFrameIndex() {
  if (!View.anim || !View.frame) return -1;
  const auto& frames = View.anim->framelist;
  const int32_t n = View.frame->num;
  if (n >= 0 && size_t(n) < frames.size() && frames[size_t(n)] == View.frame) return n;
  for (size_t k = 0; k < frames.size(); ++k) {
    if (frames[k] == View.frame) return int32_t(k);
  }
  return -1;
}

int32_t EditableAnimPosition() {
  const int32_t position = ShownAnimPosition();
  if (position < 0 || ShownFrameIndex() < 0) {
    Dialogs.status("Only a frame of an animation in the list can be edited.");
    return -1;
  }
  return position;
}

void ShowEditedAnim(int32_t position, std::shared_ptr<TAnim> edited, int32_t frame,
                    const std::string& action) {
  if (!action.empty()) RecordChange(action);
  edited->version = NewAnimVersion();
  Doc.animations[size_t(position)] = edited;
  View.anim = std::move(edited);
  View.frame = View.anim->framelist[size_t(frame)];
  RequestCanvasRedraw();
}
