// The character in the current pose: one tinted cell per bone, laid along the bone.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/state.h"
#include "platform/draw.h"
#include "render/canvas.h"

namespace {
uint8_t ChannelAt(const TTextMap& map, const std::string& name) {
  return uint8_t(std::clamp(IntAt(map, name), 0, 255));
}
}  // namespace

void TCharacter::Draw() const {
  const TSurface* target = Target();
  int32_t width = target ? SurfaceWidth(*target) : 0;
  int32_t height = target ? SurfaceHeight(*target) : 0;
  // The SetSize square of a pose with coordinates 0..1 sits in the middle at Zoom 1; with
  // more zoom it grows from the middle.
  int32_t half = SetSize / 2 * int32_t(Zoom);
  SetOrigin(float(width / 2 - half), float(height / 2 - half));
  if (!CurrentFrame) return;

  for (const TJoint& joint : CurrentFrame->joints) {
    if (!joint.parent || joint.name.empty()) continue;
    SetColor(ChannelAt(bodypartr, joint.name), ChannelAt(bodypartg, joint.name),
             ChannelAt(bodypartb, joint.name));
    int32_t cell = IntAt(bodypart, joint.name);
    auto found = PartImages.find(joint.name);
    DrawJoint(found == PartImages.end() ? nullptr : found->second.get(), joint, cell);
  }
}

// At Zoom 1 the middle of the cell's left edge sits on the parent joint, of its right edge on the
// joint. The handle's height carries the zoom on top of the scale, which already carries it through
// the bone length, so with zoom the cell shifts off the bone: at Zoom 2 the bone runs along
// the cell's bottom edge, beyond that the cell lies wholly on that side of it.
void DrawJoint(const TImageStrip* image, const TJoint& joint, int32_t cell) {
  if (!image || !joint.parent || image->cellwidth <= 0) return;
  const TJoint& parent = *joint.parent;
  const double size = SetSize;
  double dx = size * joint.x - size * parent.x;
  double dy = size * joint.y - size * parent.y;
  float length = float(std::sqrt(dx * dx + dy * dy) * Zoom);  // pixels
  // Measured from straight down towards the right: down 0, right 90, up 180, left -90.
  double angle =
      std::atan2(double(joint.x) - parent.x, double(joint.y) - parent.y) * 180 / std::numbers::pi;

  float scale = length / float(image->cellwidth);
  SetScale(scale, scale);
  SetRotation(float(90 - angle));
  // The handle is given with the call rather than stored into the shared strip.
  DrawImage(*image, float(SetSize) * parent.x, float(SetSize) * parent.y, cell, 0,
            float(image->cellheight) / 2 * float(Zoom));
}
