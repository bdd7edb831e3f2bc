#include "commands/frames.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "commands/anim_edit.h"
#include "errors/errors.h"
#include "model/dialogs.h"
#include "model/pose_edit.h"

namespace {
// Runs edit on a copy of the shown animation with the shown frame's index; edit answers the
// index of the frame to show, or -1 when it changed nothing. A refusal (EMessage) shows in a
// box and changes nothing.
void EditFrames(TContext& context, const std::string& action,
                const std::function<int32_t(TAnim&, int32_t)>& edit) {
  TEditor& editor = context.editor;
  const int32_t position = EditableAnimPosition(context);
  if (position < 0) return;
  auto edited = std::make_shared<TAnim>(*editor.view.anim);
  int32_t shown;
  try {
    shown = edit(*edited, ShownFrameIndex(editor.view));
  } catch (const EMessage& refusal) {
    context.dialogs.notify(refusal.what(), false);
    return;
  }
  if (shown < 0) return;
  editor.view.drag = {};
  ShowEditedAnim(editor, position, std::move(edited), shown, action);
}
}  // namespace

void InsertFrameCommand(TContext& context) {
  EditFrames(context, "Insert Frame",
             [](TAnim& anim, int32_t at) { return InsertFrameCopy(anim, at); });
}

void DeleteFrameCommand(TContext& context) {
  EditFrames(context, "Delete Frame", [](TAnim& anim, int32_t at) {
    DeleteFrame(anim, at);
    return std::min(at, int32_t(anim.framelist.size()) - 1);
  });
}

void MoveFrameCommand(TContext& context, int32_t step) {
  EditFrames(context, step < 0 ? "Move Frame Earlier" : "Move Frame Later",
             [step](TAnim& anim, int32_t at) {
               int32_t moved = MoveFrame(anim, at, step);
               return moved == at ? -1 : moved;
             });
}

void InsertInbetweensCommand(TContext& context) {
  if (EditableAnimPosition(context) < 0) return;
  std::optional<int32_t> count = context.dialogs.askNumber(
      "Insert In-betweens", "Frames between this frame and the next:", 1, 1, kMaxInbetweens);
  if (!count) return;
  EditFrames(context, "Insert In-betweens",
             [&count](TAnim& anim, int32_t at) { return InsertInbetweens(anim, at, *count); });
}
