// The character in the current pose: one tinted cell per bone, laid along the bone.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/state.h"
#include "platform/draw.h"
#include "render/canvas.h"

namespace {
// Finds names in one map, trying first the entry after the one found last: a pose's joints
// mostly come in the maps' own order, and then each lookup is one comparison.
template <typename TMap>
class THintedFind {
 public:
  explicit THintedFind(const TMap& map) : map_(map), next_(map.begin()) {}

  const typename TMap::mapped_type* operator()(const std::string& key) {
    auto found = next_ != map_.end() && next_->first == key ? next_ : map_.find(key);
    if (found == map_.end()) return nullptr;
    next_ = std::next(found);
    return &found->second;
  }

 private:
  const TMap& map_;
  typename TMap::const_iterator next_;
};

int32_t IntFound(const std::string* text) {
  return text ? TextToInt(*text) : 0;
}

uint8_t ChannelFound(const std::string* text) {
  return uint8_t(std::clamp(IntFound(text), 0, 255));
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
  DrawPose(*this);
}

void DrawPose(const TCharacter& character) {
  if (!CurrentFrame) return;
  THintedFind red(character.bodypartr), green(character.bodypartg), blue(character.bodypartb);
  THintedFind cells(character.bodypart);
  THintedFind images(PartImages);
  for (const TJoint& joint : CurrentFrame->joints) {
    if (!joint.parent || joint.name.empty()) continue;
    SetColor(ChannelFound(red(joint.name)), ChannelFound(green(joint.name)),
             ChannelFound(blue(joint.name)));
    const int32_t cell = IntFound(cells(joint.name));
    const auto* image = images(joint.name);
    DrawJoint(image ? image->get() : nullptr, joint, cell);
  }
}

// The middle of the cell's left edge sits on the parent joint, of its right edge on the joint.
// Positions and the bone length carry the zoom, so with the origin that Draw sets the picture at
// Zoom Z is the Zoom 1 picture scaled Z times about the canvas's centre.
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
  const float zoomed = float(SetSize) * float(Zoom);  // pixels per cell unit
  DrawImage(*image, zoomed * parent.x, zoomed * parent.y, cell, 0, float(image->cellheight) / 2);
}
