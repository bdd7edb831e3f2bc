// The bone from a joint's parent to the joint, as every body part is laid along it: drawing,
// the pose overlay and editor, the drawing cut and the scene export all place a part by it.
#pragma once

#include <cstdint>

struct TJoint;

struct TBone {
  double startX = 0, startY = 0;  // pixels at the zoom: the parent joint, where the cell's
                                  // left edge is centred (cell units x set size x zoom)
  double length = 0;              // pixels at the zoom: parent joint to joint
  double angle = 0;  // degrees from straight down towards the right: down 0, right 90, up 180,
                     // left -90 (0 for a bone of no length)
  // Degrees, clockwise on screen: the turn that lays a cell's x axis along the bone.
  double Rotation() const { return 90 - angle; }
};

// The bone ending at joint, for a set whose cells are setSize pixels at zoom 1, at zoom. A joint
// without a parent has a bone of no length at its own place.
TBone BoneOf(const TJoint& joint, int32_t setSize, int32_t zoom);

// The uniform scale that stretches a cell of cellWidth pixels (at least 1) along bone.
inline double CellScale(const TBone& bone, int32_t cellWidth) {
  return bone.length / cellWidth;
}
