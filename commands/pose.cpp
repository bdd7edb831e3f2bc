#include "commands/pose.h"

#include <cstring>
#include <memory>

#include "commands/anim_edit.h"
#include "commands/animations.h"
#include "model/controls.h"
#include "model/pose_edit.h"
#include "model/state.h"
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
void ShowEditedFrame(int32_t position, std::shared_ptr<TFrame> frame, const std::string& action) {
  const int32_t index = ShownFrameIndex();
  auto edited = std::make_shared<TAnim>(*View.anim);
  edited->framelist[size_t(index)] = std::move(frame);
  ShowEditedAnim(position, std::move(edited), index, action);
}
}  // namespace

void EditPoseCommand() {
  View.editPose = !View.editPose;
  View.drag = {};
  if (View.editPose) Stop();
  RequestCanvasRedraw();
}

void OnionSkinCommand() {
  View.onionSkin = !View.onionSkin;
  RequestCanvasRedraw();
}

void PosePress(const TPosePlacement& at, int32_t x, int32_t y, bool shift) {
  View.drag = {};
  if (!View.editPose || !View.frame || !(at.unit > 0)) return;
  const TFrame& frame = *View.frame;
  View.joint =
      JointAt(frame, at.originX, at.originY, at.unit, x, y, kJointHandleRadius, View.joint);
  RequestCanvasRedraw();
  if (View.joint < 0) return;
  const TJoint& joint = frame.joints[size_t(View.joint)];
  TPoseDrag& drag = View.drag;
  drag.joint = View.joint;
  drag.stretch = shift;
  drag.pressX = x;
  drag.pressY = y;
  drag.offsetX = float(double(joint.x) - CellX(at, x));
  drag.offsetY = float(double(joint.y) - CellY(at, y));
  drag.base = drag.shown = View.frame;
}

void PoseDrag(const TPosePlacement& at, int32_t x, int32_t y) {
  TPoseDrag& drag = View.drag;
  if (drag.joint < 0) return;
  if (!View.editPose || View.frame != drag.shown || !(at.unit > 0)) {
    drag = {};
    return;
  }
  const int32_t position = EditableAnimPosition();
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
  ShowEditedFrame(position, std::move(frame), drag.recorded ? "" : "Pose");
  drag.recorded = true;
  drag.shown = View.frame;
}

void PoseRelease() {
  View.drag = {};
}

void NudgeJointCommand(const TPosePlacement& at, int32_t dx, int32_t dy) {
  if (!SelectedJoint() || !(at.unit > 0)) return;
  const int32_t position = EditableAnimPosition();
  if (position < 0) return;
  std::shared_ptr<TFrame> frame = CopyFrame(*View.frame);
  NudgeJoint(*frame, View.joint, float(dx / double(at.unit)), float(dy / double(at.unit)));
  if (SamePositions(*frame, *View.frame)) return;
  ShowEditedFrame(position, std::move(frame), "Pose");
}

const TJoint* SelectedJoint() {
  if (!View.editPose || !View.frame || View.joint < 0) return nullptr;
  if (size_t(View.joint) >= View.frame->joints.size()) return nullptr;
  return &View.frame->joints[size_t(View.joint)];
}
