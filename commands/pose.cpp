#include "commands/pose.h"

#include <cstring>
#include <memory>

#include "commands/anim_edit.h"
#include "commands/animations.h"
#include "model/pose_edit.h"
#include "render/pose_overlay.h"

namespace {
// Cell units of the centre of canvas pixel (x, y).
double CellX(const TPosePlacement& at, int32_t x) {
  return (double(x) + 0.5 - at.originX) / at.unit;
}
double CellY(const TPosePlacement& at, int32_t y) {
  return (double(y) + 0.5 - at.originY) / at.unit;
}

// Bit for bit, so that a joint at a position that is not a number counts as unmoved.
bool SamePositions(const TFrame& a, const TFrame& b) {
  if (a.joints.size() != b.joints.size()) return false;
  for (size_t k = 0; k < a.joints.size(); ++k) {
    if (std::memcmp(&a.joints[k].x, &b.joints[k].x, sizeof(float)) != 0 ||
        std::memcmp(&a.joints[k].y, &b.joints[k].y, sizeof(float)) != 0) {
      return false;
    }
  }
  return true;
}

// Shows frame, an edited copy of the shown frame, in a copy of the shown animation.
void ShowEditedFrame(TEditor& editor, int32_t position, std::shared_ptr<TFrame> frame,
                     const std::string& action) {
  const int32_t index = ShownFrameIndex(editor.view);
  auto edited = std::make_shared<TAnim>(*editor.view.anim);
  edited->framelist[size_t(index)] = std::move(frame);
  ShowEditedAnim(editor, position, std::move(edited), index, action);
}
}  // namespace

void EditPoseCommand(TView& view) {
  view.editPose = !view.editPose;
  view.drag = {};
  if (view.editPose) Stop(view);
  RequestCanvasRedraw(view);
}

void OnionSkinCommand(TView& view) {
  view.onionSkin = !view.onionSkin;
  RequestCanvasRedraw(view);
}

void PosePress(TView& view, const TPosePlacement& at, int32_t x, int32_t y, bool shift) {
  view.drag = {};
  if (!view.editPose || !view.frame || !(at.unit > 0)) return;
  const TFrame& frame = *view.frame;
  view.joint =
      JointAt(frame, at.originX, at.originY, at.unit, x, y, kJointHandleRadius, view.joint);
  RequestCanvasRedraw(view);
  if (view.joint < 0) return;
  const TJoint& joint = frame.joints[size_t(view.joint)];
  TPoseDrag& drag = view.drag;
  drag.joint = view.joint;
  drag.stretch = shift;
  drag.pressX = x;
  drag.pressY = y;
  drag.offsetX = float(double(joint.x) - CellX(at, x));
  drag.offsetY = float(double(joint.y) - CellY(at, y));
  drag.base = drag.shown = view.frame;
}

void PoseDrag(TContext& context, const TPosePlacement& at, int32_t x, int32_t y) {
  TEditor& editor = context.editor;
  TView& view = editor.view;
  TPoseDrag& drag = view.drag;
  if (drag.joint < 0) return;
  if (!view.editPose || view.frame != drag.shown || !(at.unit > 0)) {
    drag = {};
    return;
  }
  const int32_t position = EditableAnimPosition(context);
  if (position < 0) {
    drag = {};
    return;
  }
  const float targetX = float(CellX(at, x) + drag.offsetX);
  const float targetY = float(CellY(at, y) + drag.offsetY);
  // Every step starts again from the frame as it was at the press, and the copy it makes is
  // listed only once done: nothing listed (or kept for undo) is ever changed.
  std::shared_ptr<TFrame> frame = CopyFrame(*drag.base);
  if (x == drag.pressX && y == drag.pressY) {
    // Exactly the pose of the press, whatever a turn by nothing would round to.
  } else if (drag.stretch) {
    StretchJoint(*frame, drag.joint, targetX, targetY);
  } else {
    RotateJoint(*frame, drag.joint, targetX, targetY);
  }
  if (SamePositions(*frame, *drag.shown)) return;
  ShowEditedFrame(editor, position, std::move(frame), drag.recorded ? "" : "Pose");
  drag.recorded = true;
  drag.shown = view.frame;
}

void PoseRelease(TView& view) {
  view.drag = {};
}

void NudgeJointCommand(TContext& context, const TPosePlacement& at, int32_t dx, int32_t dy) {
  TEditor& editor = context.editor;
  const TView& view = editor.view;
  if (!SelectedJoint(view) || !(at.unit > 0)) return;
  const int32_t position = EditableAnimPosition(context);
  if (position < 0) return;
  std::shared_ptr<TFrame> frame = CopyFrame(*view.frame);
  NudgeJoint(*frame, view.joint, float(dx / double(at.unit)), float(dy / double(at.unit)));
  if (SamePositions(*frame, *view.frame)) return;
  ShowEditedFrame(editor, position, std::move(frame), "Pose");
}

const TJoint* SelectedJoint(const TView& view) {
  if (!view.editPose || !view.frame || view.joint < 0) return nullptr;
  if (size_t(view.joint) >= view.frame->joints.size()) return nullptr;
  return &view.frame->joints[size_t(view.joint)];
}
