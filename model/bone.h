// The bone from a joint's parent to the joint, as every body part is laid along it: drawing,
// the pose overlay and editor, the drawing cut and the scene export all place a part by it.
// TBone is the bone as drawing lays a cell along it (at a zoom, in the precision pictures have
// always had); TBoneLine is the same bone as a line in double precision, in the units of the
// points it is made from (cell units, screen or drawing pixels).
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

// A bone as a straight line from its start (the parent joint) to its end (the joint).
struct TBoneLine {
  double startX = 0, startY = 0;
  double length = 0;          // start to end
  double dirX = 0, dirY = 0;  // the unit vector from start to end; 0, 0 for a line of no length
  double heading = 0;  // radians from the x axis turning towards y, -pi..pi; 0 without length
  // The point along the bone from its start and across it (positive: a quarter turn from the
  // bone's direction towards y, the cell's lower side).
  double X(double along, double across = 0) const { return startX + along * dirX - across * dirY; }
  double Y(double along, double across = 0) const { return startY + along * dirY + across * dirX; }
  // (x, y) measured along the bone from its start, and across it as X and Y take it.
  double Along(double x, double y) const { return (x - startX) * dirX + (y - startY) * dirY; }
  double Across(double x, double y) const { return (x - startX) * -dirY + (y - startY) * dirX; }
};

// The line from (fromX, fromY) to (toX, toY).
TBoneLine BoneLine(double fromX, double fromY, double toX, double toY);
// The bone ending at joint in cell units; a joint without a parent has one of no length at its
// own place.
TBoneLine BoneLineOf(const TJoint& joint);
