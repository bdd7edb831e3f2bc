#include "render/pose_overlay.h"

#include <cmath>
#include <numbers>

#include "model/bone.h"
#include "raster/draw.h"
#include "raster/image.h"

namespace {
// A dark rim under bright colours keeps every mark visible on the dark checkerboard and on
// artwork of any colour.
constexpr TRgb kRim{16, 16, 16};
constexpr TRgb kBone{245, 245, 245};
constexpr TRgb kJoint{0, 220, 255};
constexpr TRgb kRoot{255, 150, 0};
constexpr TRgb kSelected{255, 255, 0};
constexpr TRgb kPreviousOnion{255, 96, 96};
constexpr TRgb kNextOnion{96, 255, 128};

constexpr int32_t kSolidCell = 0;
constexpr int32_t kFaintCell = 1;  // white at alpha kFaintAlpha, for onion skin
constexpr uint8_t kFaintAlpha = 110;

constexpr float kBoneWidth = 1, kBoneRimWidth = 3, kOnionWidth = 2;  // pixels
constexpr float kJointFill = 2.5f;                                   // half side, pixels
constexpr float kSelectedRim = 5.5f, kSelectedFill = 4.5f;           // half side, pixels
// Diamonds for roots, as half diagonals in pixels.
constexpr float kRootRim = 5.5f, kRootFill = 3.5f, kSelectedRootRim = 7.5f,
                kSelectedRootFill = 5.5f;

// One white texel, opaque and faint: lines and diamonds are this texel stretched and turned,
// tinted by the colour. Made once, for every thread; it keeps its tinted copies.
const TImageStrip& Texels() {
  static const TImageStrip strip = [] {
    TImageStrip made;
    made.cellwidth = made.cellheight = 1;
    made.cells.push_back({1, 1, {255, 255, 255, 255}});
    made.cells.push_back({1, 1, {255, 255, 255, kFaintAlpha}});
    made.serial = NextImageSerial();
    return made;
  }();
  return strip;
}

TPainter In(TPainter painter, TRgb colour) {
  painter.red = colour.r, painter.green = colour.g, painter.blue = colour.b;
  return painter;
}

struct TPoint {
  double x, y;  // surface pixels
};

// The centre of the pixel that holds joint's point. Marks drawn about pixel centres have
// edges between pixels, so an odd-sized handle or a 1- or 3-pixel line is even on both
// sides. The product of two floats is exact in double, so drawing and JointAt agree.
TPoint PointOf(const TJoint& joint, float originX, float originY, float unit) {
  return {std::floor(double(originX) + double(joint.x) * unit) + 0.5,
          std::floor(double(originY) + double(joint.y) * unit) + 0.5};
}

bool IsFinite(TPoint p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// The left (or top) edge of a square handle of half side half around coordinate c, as given
// to DrawRect, which covers the pixels whose centres lie in [edge, edge + 2 * half).
float HandleEdge(double c, float half) {
  return float(c - half);
}

void DrawSquare(const TPainter& painter, TPoint p, float half) {
  DrawRect(painter, HandleEdge(p.x, half), HandleEdge(p.y, half), 2 * half, 2 * half);
}

void DrawDiamond(TPainter painter, TPoint p, float halfDiagonal) {
  const float side = halfDiagonal * std::numbers::sqrt2_v<float>;
  painter.scaleX = painter.scaleY = side;
  painter.rotation = 45;
  DrawImage(painter, Texels(), float(p.x), float(p.y), kSolidCell, 0.5f, 0.5f);
}

// A line of the given width, centred on the segment from a to b.
void DrawLine(TPainter painter, TPoint a, TPoint b, float width, int32_t cell) {
  const TBoneLine line = BoneLine(a.x, a.y, b.x, b.y);
  if (!(line.length > 0) || !std::isfinite(line.length)) return;
  painter.scaleX = float(line.length);
  painter.scaleY = width;
  painter.rotation = float(line.heading * 180 / std::numbers::pi);
  DrawImage(painter, Texels(), float(a.x), float(a.y), cell, 0, 0.5f);
}

void DrawBones(const TPainter& painter, const TFrame& frame, float originX, float originY,
               float unit, float width, int32_t cell) {
  for (const TJoint& joint : frame.joints) {
    if (!joint.parent) continue;
    const TPoint from = PointOf(*joint.parent, originX, originY, unit);
    const TPoint to = PointOf(joint, originX, originY, unit);
    if (IsFinite(from) && IsFinite(to)) DrawLine(painter, from, to, width, cell);
  }
}

void DrawHandle(const TPainter& painter, const TJoint& joint, TPoint p, bool selected) {
  if (!IsFinite(p)) return;
  if (!joint.parent) {
    DrawDiamond(In(painter, kRim), p, selected ? kSelectedRootRim : kRootRim);
    DrawDiamond(In(painter, selected ? kSelected : kRoot), p,
                selected ? kSelectedRootFill : kRootFill);
    return;
  }
  DrawSquare(In(painter, kRim), p, selected ? kSelectedRim : kJointHandleRadius);
  DrawSquare(In(painter, selected ? kSelected : kJoint), p, selected ? kSelectedFill : kJointFill);
}

bool Covers(TPoint p, int32_t px, int32_t py, float radius) {
  const double cx = px + 0.5, cy = py + 0.5;
  const double left = HandleEdge(p.x, radius), top = HandleEdge(p.y, radius);
  return left <= cx && cx < left + 2 * double(radius) && top <= cy && cy < top + 2 * double(radius);
}
}  // namespace

void DrawPoseOverlay(TSurface& surface, const TFrame& frame, float originX, float originY,
                     float unit, int32_t selectedJoint, const TFrame* previous,
                     const TFrame* next) {
  const TPainter painter{surface};
  if (previous) {
    DrawBones(In(painter, kPreviousOnion), *previous, originX, originY, unit, kOnionWidth,
              kFaintCell);
  }
  if (next) {
    DrawBones(In(painter, kNextOnion), *next, originX, originY, unit, kOnionWidth, kFaintCell);
  }
  // All rims before all bright lines, so that no rim cuts across a bone where two cross.
  DrawBones(In(painter, kRim), frame, originX, originY, unit, kBoneRimWidth, kSolidCell);
  DrawBones(In(painter, kBone), frame, originX, originY, unit, kBoneWidth, kSolidCell);
  for (size_t j = 0; j < frame.joints.size(); ++j) {
    if (int32_t(j) == selectedJoint) continue;
    const TJoint& joint = frame.joints[j];
    DrawHandle(painter, joint, PointOf(joint, originX, originY, unit), false);
  }
  if (selectedJoint >= 0 && size_t(selectedJoint) < frame.joints.size()) {
    const TJoint& joint = frame.joints[size_t(selectedJoint)];
    DrawHandle(painter, joint, PointOf(joint, originX, originY, unit), true);
  }
}

int32_t JointAt(const TFrame& frame, float originX, float originY, float unit, int32_t px,
                int32_t py, float radiusPixels, int32_t selectedJoint) {
  if (selectedJoint >= 0 && size_t(selectedJoint) < frame.joints.size()) {
    const TJoint& joint = frame.joints[size_t(selectedJoint)];
    if (Covers(PointOf(joint, originX, originY, unit), px, py, radiusPixels)) return selectedJoint;
  }
  for (size_t j = frame.joints.size(); j-- > 0;) {
    if (Covers(PointOf(frame.joints[j], originX, originY, unit), px, py, radiusPixels)) {
      return int32_t(j);
    }
  }
  return -1;
}
