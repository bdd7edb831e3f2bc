#include "commands/frames.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "commands/anim_edit.h"
#include "model/errors.h"
#include "model/pose_edit.h"
#include "model/state.h"
#include "platform/dialogs.h"

namespace {
// Runs edit on a copy of the shown animation with the shown frame's index; edit answers the
// index of the frame to show, or -1 when it changed nothing. A refusal (EMessage) shows in a
// box and changes nothing.
void EditFrames(const std::string& action, const std::function<int32_t(TAnim&, int32_t)>& edit) {
  const int32_t position = EditableAnimPosition();
  if (position < 0) return;
  auto edited = std::make_shared<TAnim>(*View.anim);
  int32_t shown;
  try {
    shown = edit(*edited, ShownFrameIndex());
  } catch (const EMessage& refusal) {
    Dialogs.notify(refusal.what(), false);
    return;
  }
  if (shown < 0) return;
  View.drag = {};
  ShowEditedAnim(position, std::move(edited), shown, action);
}
}  // namespace

void InsertFrameCommand() {
  EditFrames("Insert Frame", [](TAnim& anim, int32_t at) { return InsertFrameCopy(anim, at); });
}

void DeleteFrameCommand() {
  EditFrames("Delete Frame", [](TAnim& anim, int32_t at) {
    DeleteFrame(anim, at);
    return std::min(at, int32_t(anim.framelist.size()) - 1);
  });
}

void MoveFrameCommand(int32_t step) {
  EditFrames(step < 0 ? "Move Frame Earlier" : "Move Frame Later", [step](TAnim& anim, int32_t at) {
    int32_t moved = MoveFrame(anim, at, step);
    return moved == at ? -1 : moved;
  });
}

void InsertInbetweensCommand() {
  if (EditableAnimPosition() < 0) return;
  std::optional<int32_t> count = Dialogs.askNumber(
      "Insert In-betweens", "Frames between this frame and the next:", 1, 1, kMaxInbetweens);
  if (!count) return;
  EditFrames("Insert In-betweens",
             [&count](TAnim& anim, int32_t at) { return InsertInbetweens(anim, at, *count); });
}
