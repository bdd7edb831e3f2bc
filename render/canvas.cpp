// Canvas painting: the checkerboard under the character, and the character in a pose, one
// tinted cell per bone laid along the bone.
#include "render/canvas.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "model/bone.h"
#include "model/records.h"
#include "raster/image.h"

namespace {
// Grey 60 where the 5-pixel square's column and row numbers have the same parity, else grey
// 50: the squares with top-left corners (x, y), x and y multiples of 5 up to and including
// the width and height, filled in that colour, exactly as a rectangle per square would.
// Every ten rows the pattern starts again, so one band of ten rows as wide as the surface is
// all there is to keep.
constexpr int32_t kBandRows = 10;

std::shared_ptr<TImageStrip> CheckerboardBand(int32_t width) {
  TRgbaImage band{width, kBandRows, std::vector<uint8_t>(size_t(width) * kBandRows * 4)};
  for (int32_t y = 0; y < kBandRows; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t grey = (x / 5) % 2 == (y / 5) % 2 ? 60 : 50;
      uint8_t* p = &band.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
      p[0] = p[1] = p[2] = grey;
      p[3] = 255;
    }
  }
  auto strip = std::make_shared<TImageStrip>();
  strip->cellwidth = width;
  strip->cellheight = kBandRows;
  strip->cells.push_back(std::move(band));
  strip->serial = NextImageSerial();
  return strip;
}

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

TPosePlacement PosePlacement(const TDocument& doc, int32_t width, int32_t height) {
  // The middle of the surface less half a cell, in whole pixels.
  const int32_t half = doc.imageset.size / 2 * doc.zoom;
  return {float(width / 2 - half), float(height / 2 - half),
          float(doc.imageset.size) * float(doc.zoom)};
}

void DrawCharacter(TSurface& surface, const TDocument& doc, const TFrame* frame) {
  const TPosePlacement at = PosePlacement(doc, SurfaceWidth(surface), SurfaceHeight(surface));
  DrawPose({.surface = surface, .originX = at.originX, .originY = at.originY}, doc.imageset,
           doc.look, frame, doc.zoom);
}

void DrawPose(const TPainter& painter, const TImageSet& set, const TLook& look, const TFrame* frame,
              int32_t zoom) {
  if (!frame) return;
  THintedFind looks(look);
  THintedFind images(set.strips);
  TPainter tinted = painter;
  for (const TJoint& joint : frame->joints) {
    if (!joint.parent || joint.name.empty()) continue;
    const TPartLook* part = looks(joint.name);
    const TPartLook shown = part ? *part : TPartLook{};
    tinted.red = shown.red, tinted.green = shown.green, tinted.blue = shown.blue;
    const auto* image = images(joint.name);
    DrawJoint(tinted, image ? image->get() : nullptr, joint, shown.cell, set.size, zoom);
  }
}

// The middle of the cell's left edge sits on the parent joint, of its right edge on the joint.
// Positions and the bone length carry the zoom, so with the origin that DrawCharacter takes the
// picture at zoom Z is the zoom 1 picture scaled Z times about the canvas's centre.
void DrawJoint(const TPainter& painter, const TImageStrip* image, const TJoint& joint, int32_t cell,
               int32_t setSize, int32_t zoom) {
  if (!image || !joint.parent || image->cellwidth <= 0) return;
  const TBone bone = BoneOf(joint, setSize, zoom);
  TPainter along = painter;
  along.scaleX = along.scaleY = float(bone.length) / float(image->cellwidth);
  along.rotation = float(bone.Rotation());
  // The handle is given with the call rather than stored into the shared strip.
  DrawImage(along, *image, float(bone.startX), float(bone.startY), cell, 0,
            float(image->cellheight) / 2);
}

// The squares are drawn as one band of rows repeated down the surface, made once per surface
// width (and per thread, which keeps it the painting thread's own): each paint copies the
// band's rows rather than filling the squares one by one.
void DrawBackground(TSurface& surface) {
  thread_local std::shared_ptr<TImageStrip> band;
  const int32_t width = SurfaceWidth(surface), height = SurfaceHeight(surface);
  if (width <= 0 || height <= 0) return;
  if (!band || band->cellwidth != width) band = CheckerboardBand(width);
  // White leaves the squares' greys as they are.
  DrawImageRepeatedDown({.surface = surface}, *band, 0, 0, 0);
}

void PaintCanvas(TSurface& surface, const TDocument& doc, const TFrame* frame) {
  // The background covers every pixel opaquely, so clearing first would change nothing on
  // the surface and only cost a pass over it.
  DrawBackground(surface);
  DrawCharacter(surface, doc, frame);
}
