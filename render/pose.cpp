// A character in a pose: one tinted cell per bone, laid along the bone.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/records.h"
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
}  // namespace

void DrawCharacter(const TDocument& doc, const TFrame* frame) {
  const TSurface* target = Target();
  int32_t width = target ? SurfaceWidth(*target) : 0;
  int32_t height = target ? SurfaceHeight(*target) : 0;
  // The cell of a pose with coordinates 0..1 sits in the middle at zoom 1; with more zoom it
  // grows from the middle.
  int32_t half = doc.imageset.size / 2 * doc.zoom;
  SetOrigin(float(width / 2 - half), float(height / 2 - half));
  DrawPose(doc.imageset, doc.look, frame, doc.zoom);
}

void DrawPose(const TImageSet& set, const TLook& look, const TFrame* frame, int32_t zoom) {
  if (!frame) return;
  THintedFind looks(look);
  THintedFind images(set.strips);
  for (const TJoint& joint : frame->joints) {
    if (!joint.parent || joint.name.empty()) continue;
    const TPartLook* part = looks(joint.name);
    const TPartLook shown = part ? *part : TPartLook{};
    SetColor(shown.red, shown.green, shown.blue);
    const auto* image = images(joint.name);
    DrawJoint(image ? image->get() : nullptr, joint, shown.cell, set.size, zoom);
  }
}

// The middle of the cell's left edge sits on the parent joint, of its right edge on the joint.
// Positions and the bone length carry the zoom, so with the origin that DrawCharacter sets the
// picture at zoom Z is the zoom 1 picture scaled Z times about the canvas's centre.
void DrawJoint(const TImageStrip* image, const TJoint& joint, int32_t cell, int32_t setSize,
               int32_t zoom) {
  if (!image || !joint.parent || image->cellwidth <= 0) return;
  const TJoint& parent = *joint.parent;
  const double size = setSize;
  double dx = size * joint.x - size * parent.x;
  double dy = size * joint.y - size * parent.y;
  float length = float(std::sqrt(dx * dx + dy * dy) * zoom);  // pixels
  // Measured from straight down towards the right: down 0, right 90, up 180, left -90.
  double angle =
      std::atan2(double(joint.x) - parent.x, double(joint.y) - parent.y) * 180 / std::numbers::pi;

  float scale = length / float(image->cellwidth);
  SetScale(scale, scale);
  SetRotation(float(90 - angle));
  // The handle is given with the call rather than stored into the shared strip.
  const float zoomed = float(setSize) * float(zoom);  // pixels per cell unit
  DrawImage(*image, zoomed * parent.x, zoomed * parent.y, cell, 0, float(image->cellheight) / 2);
}
