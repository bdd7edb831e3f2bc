#include "model/drawing_cut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "codecs/decode.h"
#include "model/bone.h"
#include "model/drawing_limbs.h"
#include "model/drawing_names.h"
#include "model/text.h"

namespace {
// What cutting one part may cost, so that no drawing can take the memory or the time of the
// machine: the drawing pixels its cells' art spans (one bit each), the strip (as an image set
// must load it), and the layers looked at for its cells' pixels together.
constexpr uint64_t kMaskBits = uint64_t(1) << 31;
constexpr uint64_t kSampleSteps = uint64_t(1) << 30;

// The drawing pixels where one cell's art shows (alpha above 0 after its opacity), within the
// drawing: art beyond its edges is not part of the drawing.
struct TMask {
  int64_t left = 0, top = 0, width = 0, height = 0;
  std::vector<bool> on;  // width * height, row by row
};

// The part of the drawing that the layers' visible images span: left, top, width, height
// (width 0 when none).
std::array<int64_t, 4> ArtBounds(const std::vector<TArtLayer>& layers, int64_t side) {
  int64_t left = side, top = side, right = 0, bottom = 0;
  for (const TArtLayer& layer : layers) {
    if (layer.opacity <= 0 || layer.image.width <= 0) continue;
    left = std::min(left, std::max<int64_t>(0, layer.x));
    top = std::min(top, std::max<int64_t>(0, layer.y));
    right = std::max(right, std::min<int64_t>(side, int64_t(layer.x) + layer.image.width));
    bottom = std::max(bottom, std::min<int64_t>(side, int64_t(layer.y) + layer.image.height));
  }
  if (right <= left || bottom <= top) return {0, 0, 0, 0};
  return {left, top, right - left, bottom - top};
}

// The area VisibleMask would cover, before making it.
uint64_t MaskArea(const std::vector<TArtLayer>& layers, int64_t side) {
  auto [left, top, width, height] = ArtBounds(layers, side);
  return uint64_t(width) * uint64_t(height);
}

TMask VisibleMask(const std::vector<TArtLayer>& layers, int64_t side) {
  auto [left, top, width, height] = ArtBounds(layers, side);
  TMask mask{left, top, width, height, {}};
  if (width == 0) return mask;
  mask.on.assign(size_t(width * height), false);
  for (const TArtLayer& layer : layers) {
    if (layer.opacity <= 0) continue;
    const TRgbaImage& image = layer.image;
    for (int64_t row = 0; row < image.height; ++row) {
      int64_t y = layer.y + row;
      if (y < top || y >= top + height) continue;
      for (int64_t column = 0; column < image.width; ++column) {
        int64_t x = layer.x + column;
        if (x < left || x >= left + width) continue;
        if (image.pixels[size_t((row * image.width + column) * 4 + 3)] == 0) continue;
        mask.on[size_t((y - top) * width + (x - left))] = true;
      }
    }
  }
  return mask;
}

// The layers laid over one another at drawing pixel (x, y), each by its own alpha times its
// opacity. One fully opaque layer gives its own pixel back exactly.
std::array<uint8_t, 4> CompositeAt(const std::vector<TArtLayer>& layers, int64_t x, int64_t y) {
  double red = 0, green = 0, blue = 0, alpha = 0;  // premultiplied, 0..1
  for (const TArtLayer& layer : layers) {
    int64_t column = x - layer.x, row = y - layer.y;
    if (column < 0 || row < 0 || column >= layer.image.width || row >= layer.image.height) continue;
    const uint8_t* pixel = &layer.image.pixels[size_t((row * layer.image.width + column) * 4)];
    double a = pixel[3] / 255.0 * std::clamp(layer.opacity, 0.0, 1.0);
    red = pixel[0] / 255.0 * a + red * (1 - a);
    green = pixel[1] / 255.0 * a + green * (1 - a);
    blue = pixel[2] / 255.0 * a + blue * (1 - a);
    alpha = a + alpha * (1 - a);
  }
  if (alpha <= 0) return {0, 0, 0, 0};
  auto level = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return {level(red / alpha), level(green / alpha), level(blue / alpha), level(alpha)};
}

// A bone of the part laid out in drawing pixels.
struct TCutBone {
  const TJoint* joint = nullptr;
  TBoneLine line;
  // From (x, y) to the nearest point of the bone.
  double Distance(double x, double y) const {
    double along = std::clamp(line.Along(x, y), 0.0, line.length);
    return std::hypot(line.X(along) - x, line.Y(along) - y);
  }
};

std::vector<TCutBone> BonesOf(const TDrawingFrame& drawing, const std::string& part) {
  std::vector<TCutBone> bones;
  for (const TJoint* joint : PartBones(*drawing.pose, part)) {
    bones.push_back(
        {joint,
         BoneLine(DrawingPixel(drawing, joint->parent->x), DrawingPixel(drawing, joint->parent->y),
                  DrawingPixel(drawing, joint->x), DrawingPixel(drawing, joint->y))});
  }
  return bones;
}

// Calls visit(x, y) with the centre of every visible pixel of every mask.
template <typename TVisit>
void ForEachVisible(const std::vector<TMask>& masks, TVisit visit) {
  for (const TMask& mask : masks)
    for (int64_t row = 0; row < mask.height; ++row)
      for (int64_t column = 0; column < mask.width; ++column)
        if (mask.on[size_t(row * mask.width + column)])
          visit(double(mask.left + column) + 0.5, double(mask.top + row) + 0.5);
}

size_t Nearest(const std::vector<TCutBone>& bones, double x, double y) {
  size_t nearest = 0;
  for (size_t i = 1; i < bones.size(); ++i)
    if (bones[i].Distance(x, y) < bones[nearest].Distance(x, y)) nearest = i;
  return nearest;
}

// Per bone of part, the visible pixels of its art nearest to it; nothing when the art spreads
// too far to be looked at (CutPart says so).
std::vector<uint64_t> BoneVotes(const std::string& part,
                                const std::map<int32_t, std::vector<TArtLayer>>& cells,
                                const TDrawingFrame& drawing) {
  std::vector<TCutBone> bones = BonesOf(drawing, part);
  uint64_t area = 0;
  for (const auto& [cell, art] : cells) area += MaskArea(art, drawing.Side());
  if (bones.empty() || area > kMaskBits) return {};
  std::vector<uint64_t> votes(bones.size(), 0);
  for (const auto& [cell, layers] : cells) {
    ForEachVisible({VisibleMask(layers, drawing.Side())},
                   [&](double x, double y) { ++votes[Nearest(bones, x, y)]; });
  }
  return votes;
}

// A drawing pixel's place as a note gives it.
std::string Place(double x, double y) {
  return "(" + std::to_string(std::lround(x)) + ", " + std::to_string(std::lround(y)) + ")";
}

std::string Percent(uint64_t part, uint64_t whole) {
  char text[32];
  double share = 100.0 * double(part) / double(whole);
  std::snprintf(text, sizeof text, share < 10 ? "%.1f%%" : "%.0f%%", share);
  return text;
}

// A part's cells as the cut sees them: one mask of visible pixels per cell.
struct TCellMasks {
  std::vector<TMask> masks;
  uint64_t visible = 0;  // visible pixels, all cells together
  uint64_t layers = 0;   // layers of all cells together
  int32_t count = 0;     // cells, up to the last one with art
};

// Step one: the bone the part is cut from (chosen, an index into bones) and its art; nothing,
// with a note saying why, when the part cannot be cut.
std::optional<TCellMasks> ChooseBone(const std::string& shown,
                                     const std::map<int32_t, std::vector<TArtLayer>>& cells,
                                     const TDrawingFrame& drawing,
                                     const std::vector<TCutBone>& bones, size_t chosen,
                                     std::vector<std::string>& notes) {
  const int64_t side = drawing.Side();
  TCellMasks art;
  art.count = cells.rbegin()->first + 1;
  uint64_t area = 0;
  for (const auto& [cell, layers] : cells)
    area += MaskArea(layers, side), art.layers += layers.size();
  if (area > kMaskBits) {
    notes.push_back("Part " + shown +
                    " spreads over too much of the drawing in its cells to be cut; it is left "
                    "out.");
    return std::nullopt;
  }
  for (const auto& [cell, layers] : cells) art.masks.push_back(VisibleMask(layers, side));
  ForEachVisible(art.masks, [&](double, double) { ++art.visible; });
  if (art.visible == 0 || chosen >= bones.size()) {
    notes.push_back("Part " + shown + " has no visible pixels; it is left out.");
    return std::nullopt;
  }
  if (bones[chosen].line.length < 1) {
    notes.push_back("Part " + shown +
                    ": its bone in the pose is shorter than a pixel; it is left out.");
    return std::nullopt;
  }
  return art;
}

// The strip's cell size across the bone, and the art that falls outside the cell's rectangle by
// where it lies, so that the note can say where to move it.
struct TThickness {
  int32_t thickness = 0;  // pixels, even
  uint64_t other = 0, before = 0, past = 0, wide = 0;
  uint64_t Lost() const { return other + before + past + wide; }
};

// Step two: the least even thickness that holds the art along the bone.
TThickness FindThickness(const TCellMasks& art, const std::vector<TCutBone>& bones, size_t chosen,
                         int64_t side) {
  const TBoneLine& bone = bones[chosen].line;
  double across = 0;
  ForEachVisible(art.masks, [&](double x, double y) {
    double along = bone.Along(x, y);
    if (along >= 0 && along < bone.length && Nearest(bones, x, y) == chosen)
      across = std::max(across, std::abs(bone.Across(x, y)));
  });
  const double limit = double(side);  // art that far across is beyond the drawing anyway
  TThickness found;
  found.thickness = int32_t(2 * std::max(1.0, std::ceil(std::min(across, limit))));
  ForEachVisible(art.masks, [&](double x, double y) {
    double along = bone.Along(x, y);
    if (along >= 0 && along < bone.length && std::abs(bone.Across(x, y)) < found.thickness / 2.0)
      return;
    if (Nearest(bones, x, y) != chosen)
      ++found.other;
    else if (along < 0)
      ++found.before;
    else if (along >= bone.length)
      ++found.past;
    else
      ++found.wide;
  });
  return found;
}

// Step three: each cell's art sampled along the bone into cut's strip, cut.length by
// cut.thickness pixels a cell; a cell without art is left clear, with a note.
void SampleStrip(const std::string& shown, const std::map<int32_t, std::vector<TArtLayer>>& cells,
                 const TBoneLine& bone, TCutPart& cut, std::vector<std::string>& notes) {
  const int32_t length = cut.length, thickness = cut.thickness;
  cut.strip.width = length * cut.cells;
  cut.strip.height = thickness;
  cut.strip.pixels.assign(size_t(cut.strip.width) * size_t(thickness) * 4, 0);
  const double step = bone.length / length;  // drawing pixels per cell pixel along the bone
  for (int32_t cell = 0; cell < cut.cells; ++cell) {
    auto found = cells.find(cell);
    if (found == cells.end()) {
      notes.push_back("Part " + shown + " has no art in cell " + std::to_string(cell) +
                      "; that cell is left clear.");
      continue;
    }
    for (int32_t row = 0; row < thickness; ++row) {
      double off = row + 0.5 - thickness / 2.0;
      for (int32_t column = 0; column < length; ++column) {
        double along = (column + 0.5) * step;
        double x = bone.X(along, off);
        double y = bone.Y(along, off);
        auto pixel = CompositeAt(found->second, int64_t(std::floor(x)), int64_t(std::floor(y)));
        size_t at = (size_t(row) * size_t(cut.strip.width) + size_t(cell * length + column)) * 4;
        std::copy(pixel.begin(), pixel.end(), cut.strip.pixels.begin() + std::ptrdiff_t(at));
      }
    }
  }
}

// The note on art left outside the rectangle: how much, and where.
std::string LossNote(const std::string& shown, const TBoneLine& bone, const TThickness& lost,
                     uint64_t visible) {
  const double ex = bone.X(bone.length), ey = bone.Y(bone.length);
  const double px = bone.startX, py = bone.startY;
  std::vector<std::string> where;
  if (lost.past > 0)
    where.push_back(WithThousands(lost.past) + " past its joint at " + Place(ex, ey));
  if (lost.before > 0)
    where.push_back(WithThousands(lost.before) + " before its parent joint at " + Place(px, py));
  if (lost.other > 0)
    where.push_back(WithThousands(lost.other) +
                    " nearer another of its bones than the one it is cut from, " + Place(px, py) +
                    " to " + Place(ex, ey));
  if (lost.wide > 0)
    where.push_back(WithThousands(lost.wide) + " beyond the drawing across its bone");
  std::string text = "Part " + shown + " loses " + WithThousands(lost.Lost()) + " of its " +
                     WithThousands(visible) + " visible pixels (" + Percent(lost.Lost(), visible) +
                     "), outside its rectangle: ";
  for (size_t i = 0; i < where.size(); ++i) text += (i ? ", " : "") + where[i];
  text += ".";
  if (lost.past + lost.before > 0)
    text +=
        " A cell runs from the parent joint to the joint, as the rectangles of the template's "
        "skeleton guide show; across the bone it may be as thick as the art needs.";
  return text;
}

// Cuts one part from its bone chosen (an index into BonesOf), or explains in notes why it
// cannot be: the bone and its art, the thickness, then the strip.
void CutPart(const std::string& part, const std::map<int32_t, std::vector<TArtLayer>>& cells,
             const TDrawingFrame& drawing, size_t chosen, TCutResult& result) {
  const std::string shown = "'" + NameToUtf8(TPartName(part)) + "'";
  std::vector<TCutBone> bones = BonesOf(drawing, part);
  if (bones.empty()) return;  // the caller notes parts the pose does not have
  const std::optional<TCellMasks> art =
      ChooseBone(shown, cells, drawing, bones, chosen, result.notes);
  if (!art) return;
  const TBoneLine& bone = bones[chosen].line;
  const TThickness found = FindThickness(*art, bones, chosen, drawing.Side());
  const int32_t thickness = found.thickness;
  const int32_t length = int32_t(std::lround(bone.length));
  const uint64_t width = uint64_t(length) * uint64_t(art->count);
  if (width > uint64_t(kMaxImageSide) || thickness > kMaxImageSide ||
      width * uint64_t(thickness) * 4 > kMaxImageBytes ||
      width * uint64_t(thickness) * art->layers > kSampleSteps) {
    result.notes.push_back("Part " + shown + ": its strip would be " + std::to_string(width) +
                           " × " + std::to_string(thickness) +
                           " pixels, more than an image set can hold (16384 pixels on a side, "
                           "256 MiB); it is left out.");
    return;
  }
  TCutPart cut{part, art->count, length, thickness, {}};
  SampleStrip(shown, cells, bone, cut, result.notes);
  if (found.Lost() > 0) result.notes.push_back(LossNote(shown, bone, found, art->visible));
  result.parts.push_back(std::move(cut));
}
}  // namespace

double DrawingPixel(const TDrawingFrame& drawing, float at) {
  double unit = double(drawing.setsize) * drawing.scale;
  return unit * double(at) + unit * 0.5;
}

const TJoint* TemplateBone(const TFrame& pose, const std::string& part) {
  for (const TJoint& joint : pose.joints)
    if (joint.parent && joint.name == part) return &joint;
  return nullptr;
}

TCutResult CutDrawing(const TPartArt& art, const TDrawingFrame& drawing) {
  TCutResult result;
  if (!drawing.pose) return result;
  std::map<std::string, std::vector<uint64_t>> votes;
  for (const auto& [part, cells] : art)
    if (!cells.empty()) votes[part] = BoneVotes(part, cells, drawing);
  const std::map<std::string, size_t> chosen = ChooseBones(*drawing.pose, votes);
  for (const auto& [part, cells] : art) {
    auto bone = chosen.find(part);
    if (!cells.empty())
      CutPart(part, cells, drawing, bone == chosen.end() ? 0 : bone->second, result);
  }
  return result;
}
