/*
 * Computes the span from a joint's parent to the joint in two forms, one scaled by set size and
 * zoom, one in the caller's own units. A joint without a parent stands in as its own parent, which
 * makes both differences zero.
 */
#include "model/bone.h"

#include <cmath>
#include <numbers>

#include "model/records.h"

TBone BoneOf(const TJoint& joint, int32_t setSize, int32_t zoom) {
  const TJoint& parent = joint.parent ? *joint.parent : joint;
  const double size = setSize;
  const double dx = size * joint.x - size * parent.x;
  const double dy = size * joint.y - size * parent.y;
  TBone bone;
  // Held as a float, as drawing has always held it, so that pictures stay pixel for pixel.
  bone.length = float(std::sqrt(dx * dx + dy * dy) * zoom);
  // The x difference comes first, which puts 0 degrees straight down: a joint level with its
  // parent and to its right gives atan2(1, 0), 90 degrees.
  bone.angle =
      std::atan2(double(joint.x) - parent.x, double(joint.y) - parent.y) * 180 / std::numbers::pi;
  const float zoomed = float(setSize) * float(zoom);  // pixels per cell unit
  bone.startX = zoomed * parent.x;
  bone.startY = zoomed * parent.y;
  return bone;
}

TBoneLine BoneLine(double fromX, double fromY, double toX, double toY) {
  TBoneLine line;
  line.startX = fromX;
  line.startY = fromY;
  const double dx = toX - fromX, dy = toY - fromY;
  line.length = std::hypot(dx, dy);
  line.heading = std::atan2(dy, dx);
  if (line.length > 0) line.dirX = dx / line.length, line.dirY = dy / line.length;
  return line;
}

TBoneLine BoneLineOf(const TJoint& joint) {
  const TJoint& parent = joint.parent ? *joint.parent : joint;
  return BoneLine(parent.x, parent.y, joint.x, joint.y);
}
