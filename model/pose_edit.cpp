/*
 * Edits poses and frame lists in place, and makes deep copies of both. Joint edits rely on a
 * parent preceding its children, so one forward pass carries a change to every descendant. Frame
 * edits check their arguments, change the list of shared frame pointers and finish with Renumber,
 * which swaps in copies rather than writing to frames that another animation may hold. CopyFrame
 * relinks the raw pointers that joints keep into their own frame.
 */
#include "model/pose_edit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "errors/errors.h"
#include "model/bone.h"

namespace {
constexpr double kPi = std::numbers::pi;

bool IsJoint(const TFrame& frame, int32_t index) {
  return index >= 0 && size_t(index) < frame.joints.size();
}

// The position of joint's parent within frame, or -1 for a root.
int32_t ParentIndex(const TFrame& frame, const TJoint& joint) {
  // Pointer subtraction gives the index, so joint must belong to frame itself: a parent link into
  // another frame's vector would make the difference meaningless.
  return joint.parent ? int32_t(joint.parent - frame.joints.data()) : -1;
}

void CheckFrameIndex(const TAnim& anim, int32_t at) {
  if (at < 0 || size_t(at) >= anim.framelist.size()) {
    throw std::out_of_range("frame " + std::to_string(at) + " of " +
                            std::to_string(anim.framelist.size()));
  }
}

void CheckRoomFor(const TAnim& anim, size_t more) {
  if (anim.framelist.size() + more > size_t(kMaxAnimFrames)) {
    throw EMessage("An animation can hold at most 65535 frames.");
  }
}

// Gives every frame from `from` on its position as its number, replacing a frame whose number
// changes by a renumbered copy, so that frames shared with another animation stay as they are.
void Renumber(TAnim& anim, size_t from) {
  for (size_t k = from; k < anim.framelist.size(); ++k) {
    if (anim.framelist[k]->num == int32_t(k)) continue;
    auto copy = CopyFrame(*anim.framelist[k]);
    copy->num = int32_t(k);
    anim.framelist[k] = std::move(copy);
  }
}

// Moves joint index and those below it by (dx, dy); below are the later joints whose parent
// has moved, since a parent always comes earlier in its frame.
void MoveWithBelow(TFrame& frame, int32_t index, double dx, double dy) {
  std::vector<bool> moved(frame.joints.size(), false);
  for (size_t j = size_t(index); j < frame.joints.size(); ++j) {
    TJoint& joint = frame.joints[j];
    if (j != size_t(index) && !(joint.parent && moved[size_t(ParentIndex(frame, joint))])) {
      continue;
    }
    moved[j] = true;
    joint.x = float(joint.x + dx);
    joint.y = float(joint.y + dy);
  }
}

// The shorter turn from angle a to angle b (radians): in (-pi, pi].
double ShorterTurn(double a, double b) {
  // fmod keeps the sign of b - a and leaves less than a full turn either way, so one correction is
  // enough. From 3 to -3 it gives -6, which becomes about 0.283; exactly -pi becomes +pi.
  double turn = std::fmod(b - a, 2 * kPi);
  if (turn > kPi) turn -= 2 * kPi;
  if (turn <= -kPi) turn += 2 * kPi;
  return turn;
}
}  // namespace

std::shared_ptr<TFrame> CopyFrame(const TFrame& frame) {
  auto copy = std::make_shared<TFrame>();
  copy->num = frame.num;
  copy->joints.reserve(frame.joints.size());  // never reallocates: parents point into it
  for (const TJoint& joint : frame.joints) {
    // The plain copy still carries the source frame's links, so both are repointed here. The
    // parent comes earlier, so its copy already exists at the same index.
    TJoint& to = copy->joints.emplace_back(joint);
    to.frame = copy.get();
    int32_t parent = ParentIndex(frame, joint);
    to.parent = parent < 0 ? nullptr : &copy->joints[size_t(parent)];
  }
  return copy;
}

std::shared_ptr<TAnim> CopyAnim(const TAnim& anim) {
  auto copy = std::make_shared<TAnim>();
  copy->name = anim.name;
  copy->path = anim.path;
  copy->framelist.reserve(anim.framelist.size());
  for (const auto& frame : anim.framelist) copy->framelist.push_back(CopyFrame(*frame));
  return copy;
}

std::vector<int32_t> JointsBelow(const TFrame& frame, int32_t index) {
  std::vector<int32_t> below;
  if (!IsJoint(frame, index)) return below;
  // One pass is enough because parents precede children. With parents -1, 0, 1, 0 and index 1,
  // only joint 2 is collected.
  std::vector<bool> isBelow(frame.joints.size(), false);
  isBelow[size_t(index)] = true;
  for (size_t j = size_t(index) + 1; j < frame.joints.size(); ++j) {
    const TJoint& joint = frame.joints[j];
    if (joint.parent && isBelow[size_t(ParentIndex(frame, joint))]) {
      isBelow[j] = true;
      below.push_back(int32_t(j));
    }
  }
  return below;
}

void RotateJoint(TFrame& frame, int32_t index, float targetX, float targetY) {
  if (!IsJoint(frame, index) || !std::isfinite(targetX) || !std::isfinite(targetY)) return;
  const TJoint& joint = frame.joints[size_t(index)];
  if (!joint.parent) {
    StretchJoint(frame, index, targetX, targetY);
    return;
  }
  const double px = joint.parent->x, py = joint.parent->y;
  const double from = std::atan2(joint.y - py, joint.x - px);
  const double to = std::atan2(targetY - py, targetX - px);
  if ((joint.x == px && joint.y == py) || (targetX == px && targetY == py)) return;
  // Fixed before anything moves, since joint refers to an element that turnAbout overwrites. With
  // the parent at (0.5, 0.5), the joint at (0.7, 0.5) and the target at (0.5, 0.9), the quarter
  // turn puts the joint at (0.5, 0.7), still 0.2 away.
  const double turn = to - from, c = std::cos(turn), s = std::sin(turn);
  auto turnAbout = [&](TJoint& moving) {
    const double dx = moving.x - px, dy = moving.y - py;
    moving.x = float(px + dx * c - dy * s);
    moving.y = float(py + dx * s + dy * c);
  };
  // The parent joint is earlier, so turning the joint and the later ones never moves it.
  const std::vector<int32_t> below = JointsBelow(frame, index);
  turnAbout(frame.joints[size_t(index)]);
  for (int32_t j : below) turnAbout(frame.joints[size_t(j)]);
}

void StretchJoint(TFrame& frame, int32_t index, float targetX, float targetY) {
  if (!IsJoint(frame, index) || !std::isfinite(targetX) || !std::isfinite(targetY)) return;
  const TJoint& joint = frame.joints[size_t(index)];
  // Taken by value before the move, because joint is a reference whose x and y change during it.
  const double dx = double(targetX) - joint.x, dy = double(targetY) - joint.y;
  MoveWithBelow(frame, index, dx, dy);
  // The joint lands on the target exactly, whatever the offset's rounding.
  frame.joints[size_t(index)].x = targetX;
  frame.joints[size_t(index)].y = targetY;
}

void NudgeJoint(TFrame& frame, int32_t index, float dx, float dy) {
  if (!IsJoint(frame, index) || !std::isfinite(dx) || !std::isfinite(dy)) return;
  MoveWithBelow(frame, index, dx, dy);
}

double BoneAngleDegrees(const TJoint& joint) {
  const TBoneLine bone = BoneLineOf(joint);
  if (bone.length == 0) return 0;
  // A heading of exactly -pi would read -180; adding 360 gives 180, so pointing left has a single
  // value.
  double degrees = bone.heading * 180 / kPi;
  return degrees <= -180 ? degrees + 360 : degrees;
}

double BoneLength(const TJoint& joint) {
  return BoneLineOf(joint).length;
}

int32_t InsertFrameCopy(TAnim& anim, int32_t at) {
  CheckFrameIndex(anim, at);
  CheckRoomFor(anim, 1);
  auto copy = CopyFrame(*anim.framelist[size_t(at)]);
  // Numbered here so that Renumber finds it right and does not copy it a second time.
  copy->num = at + 1;
  anim.framelist.insert(anim.framelist.begin() + at + 1, std::move(copy));
  Renumber(anim, size_t(at) + 1);
  return at + 1;
}

void DeleteFrame(TAnim& anim, int32_t at) {
  CheckFrameIndex(anim, at);
  if (anim.framelist.size() == 1) {
    throw EMessage("The last frame of an animation cannot be deleted.");
  }
  anim.framelist.erase(anim.framelist.begin() + at);
  Renumber(anim, size_t(at));
}

int32_t MoveFrame(TAnim& anim, int32_t at, int32_t step) {
  CheckFrameIndex(anim, at);
  const int64_t last = int64_t(anim.framelist.size()) - 1;
  // The sum is made in 64 bits, so a huge step cannot overflow before it is clamped. With 5
  // frames, at 3 and step 9 give 12, clamped to 4.
  const auto to = int32_t(std::clamp(int64_t(at) + step, int64_t(0), last));
  auto moving = anim.framelist[size_t(at)];
  anim.framelist.erase(anim.framelist.begin() + at);
  // The index holds although the list is now one shorter: moving A from 0 to 2 in A B C D leaves B
  // C D, then gives B C A D.
  anim.framelist.insert(anim.framelist.begin() + to, std::move(moving));
  Renumber(anim, size_t(std::min(at, to)));
  return to;
}

int32_t InsertInbetweens(TAnim& anim, int32_t at, int32_t count) {
  CheckFrameIndex(anim, at);
  if (count < 1 || count > kMaxInbetweens) {
    throw EMessage("The number of in-betweens must be from 1 to 60.");
  }
  CheckRoomFor(anim, size_t(count));
  const TFrame& a = *anim.framelist[size_t(at)];
  // The remainder makes frame 0 follow the last frame. With a single frame, a and b are the same,
  // so the new frames hold its pose.
  const TFrame& b = *anim.framelist[(size_t(at) + 1) % anim.framelist.size()];
  std::vector<std::shared_ptr<TFrame>> made;
  made.reserve(size_t(count));
  for (int32_t k = 1; k <= count; ++k) {
    // Three in-betweens get t = 0.25, 0.5 and 0.75, strictly between the two ends.
    const double t = double(k) / (count + 1);
    auto frame = CopyFrame(a);
    frame->num = at + k;
    for (size_t j = 0; j < frame->joints.size(); ++j) {
      TJoint& joint = frame->joints[j];
      // Every frame of an animation has the same joints; a shorter one leaves the rest still.
      if (j >= b.joints.size()) continue;
      const TJoint &ja = a.joints[j], &jb = b.joints[j];
      const int32_t parent = ParentIndex(a, ja);
      // Angles measured about different parents cannot be blended, so such joints interpolate
      // their positions.
      if (parent < 0 || parent != ParentIndex(b, jb)) {
        joint.x = float(ja.x + (double(jb.x) - ja.x) * t);
        joint.y = float(ja.y + (double(jb.y) - ja.y) * t);
        continue;
      }
      const double fromAngle = BoneLineOf(ja).heading;
      const double toAngle = BoneLineOf(jb).heading;
      // From 170 to -170 degrees the turn is 20, not -340, so halfway is 180. The sum may leave
      // (-pi, pi], which cos and sin accept.
      const double angle = fromAngle + ShorterTurn(fromAngle, toAngle) * t;
      const double length = BoneLength(ja) + (BoneLength(jb) - BoneLength(ja)) * t;
      // The parent, earlier in the frame, already has its in-between position.
      const TJoint& newParent = *joint.parent;
      joint.x = float(newParent.x + length * std::cos(angle));
      joint.y = float(newParent.y + length * std::sin(angle));
    }
    made.push_back(std::move(frame));
  }
  // The list changes only once every frame is built, so a and b stay valid throughout the loop and
  // a failure there leaves anim as it was.
  anim.framelist.insert(anim.framelist.begin() + at + 1, made.begin(), made.end());
  Renumber(anim, size_t(at) + 1);
  return at + 1;
}
