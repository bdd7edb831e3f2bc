/*
 * Turns an image set and a pose into a stack of layers and saves it as an ORA file. Each cell of
 * each part is drawn alone on one shared surface, read back, and cropped to a layer; the layers
 * are then grouped by cell number. The guide is painted separately, straight into an image without
 * the surface, and goes on top as a locked layer. Layers and guide both find a part's bone through
 * TemplateBone, so a part without one appears in neither, and only the layers' pass leaves a note
 * about it.
 */
#include "render/drawing_template.h"

#include <algorithm>
#include <cmath>

#include "errors/errors.h"
#include "model/drawing_guide.h"
#include "model/text.h"
#include "os/save_file.h"
#include "raster/clear_transparent.h"
#include "raster/draw.h"
#include "render/canvas.h"

namespace {
// The smallest part of image holding every pixel with alpha above 0, and where it lies.
TOraNode CroppedLayer(const std::string& name, const TRgbaImage& image) {
  // The box starts inside out, so the first visible pixel sets all four sides. Right and bottom
  // are exclusive: visible pixels from x = 3 to x = 7 give left 3, right 8 and a width of 5. With
  // no visible pixel, right stays 0 and the test below catches it.
  int32_t left = image.width, top = image.height, right = 0, bottom = 0;
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      if (image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] != 0) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  TOraNode layer;
  layer.name = name;
  if (right <= left) {  // a cell left clear still gets its layer to paint on
    layer.image = {1, 1, {0, 0, 0, 0}};
    return layer;
  }
  layer.x = left, layer.y = top;
  layer.image.width = right - left;
  layer.image.height = bottom - top;
  for (int32_t y = top; y < bottom; ++y) {
    auto row =
        image.pixels.begin() + std::ptrdiff_t((size_t(y) * size_t(image.width) + size_t(left)) * 4);
    layer.image.pixels.insert(layer.image.pixels.end(), row,
                              row + std::ptrdiff_t(layer.image.width) * 4);
  }
  return layer;
}

// Paints into an image it only refers to, so the image must outlive the pen. A dot replaces the
// pixel without blending, which makes later strokes cover earlier ones.
struct TPen {
  TRgbaImage& image;
  void Dot(int64_t x, int64_t y, const uint8_t (&colour)[4]) {
    // Clipping happens here, so Line can scan a box that reaches past the image's edges.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    std::copy(colour, colour + 4, image.pixels.begin() + std::ptrdiff_t((y * image.width + x) * 4));
  }
  // Every pixel whose centre lies within width / 2 of the segment.
  void Line(double x0, double y0, double x1, double y1, double width, const uint8_t (&colour)[4]) {
    double half = width / 2, dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    auto first = [&](double a, double b) { return int64_t(std::floor(std::min(a, b) - half)); };
    auto last = [&](double a, double b) { return int64_t(std::ceil(std::max(a, b) + half)); };
    for (int64_t y = first(y0, y1); y <= last(y0, y1); ++y)
      for (int64_t x = first(x0, x1); x <= last(x0, x1); ++x) {
        double px = double(x) + 0.5 - x0, py = double(y) + 0.5 - y0;
        // t is how far along the segment the nearest point lies, from 0 at the start to 1 at the
        // end; the clamp gives the line round ends. A segment without length takes t = 0, which
        // avoids dividing by zero and leaves a round dot.
        double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0;
        if (std::hypot(px - t * dx, py - t * dy) <= half) Dot(x, y, colour);
      }
  }
};

constexpr uint8_t kBoneColour[4] = {255, 200, 40, 255};
constexpr uint8_t kJointColour[4] = {255, 80, 40, 255};
constexpr uint8_t kRectangleColour[4] = {60, 200, 255, 255};
}  // namespace

TRgbaImage SkeletonGuide(const TImageSet& set, const TDrawingFrame& drawing) {
  TRgbaImage guide;
  guide.width = guide.height = drawing.Side();
  guide.pixels.assign(size_t(guide.width) * size_t(guide.height) * 4, 0);
  TPen pen{guide};
  const double line = std::max(1, drawing.scale / 2);
  auto at = [&](float u) { return DrawingPixel(drawing, u); };
  for (const auto& [part, strip] : set.strips) {
    const TJoint* bone = TemplateBone(*drawing.pose, part);
    if (!bone || strip->cellwidth <= 0) continue;
    double x0 = at(bone->parent->x), y0 = at(bone->parent->y), x1 = at(bone->x), y1 = at(bone->y);
    double length = std::hypot(x1 - x0, y1 - y0);
    if (length <= 0) continue;
    // A cell is stretched until its width covers the bone, and its height follows in proportion. A
    // cell 32 wide and 16 high on a bone of 64 pixels is drawn 32 thick, so half is 16.
    double half = double(strip->cellheight) * length / strip->cellwidth / 2;
    // The bone's direction turned by a quarter and made half a thickness long. For the bone from
    // (0, 0) to (64, 0) with half 16 this is (0, 16), and the corners lie at y = 16 and y = -16.
    double nx = -(y1 - y0) / length * half, ny = (x1 - x0) / length * half;
    double corners[4][2] = {
        {x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}};
    for (int i = 0; i < 4; ++i) {
      const double* a = corners[i];
      const double* b = corners[(i + 1) % 4];
      pen.Line(a[0], a[1], b[0], b[1], line, kRectangleColour);
    }
  }
  // Bones come after the rectangles and joints after the bones, so that the joints stay visible
  // where they meet.
  for (const TJoint& joint : drawing.pose->joints) {
    if (joint.parent)
      pen.Line(at(joint.parent->x), at(joint.parent->y), at(joint.x), at(joint.y), line,
               kBoneColour);
  }
  for (const TJoint& joint : drawing.pose->joints) {
    double size = 2 + drawing.scale;
    pen.Line(at(joint.x), at(joint.y), at(joint.x), at(joint.y), size, kJointColour);
  }
  return guide;
}

TDrawingTemplate MakeDrawingTemplate(const TImageSet& set, const TDrawingFrame& drawing,
                                     const std::string& poseName, int32_t frame) {
  TDrawingTemplate result;
  result.side = drawing.Side();
  auto surface = CreateSurface(result.side, result.side);
  // The pose's cell starts half a cell in from the canvas's top left, at the drawing's scale:
  // cells of 64 pixels at scale 4 give 128.
  const float corner = float(drawing.setsize) * float(drawing.scale) * 0.5f;
  const TPainter painter{.surface = *surface, .originX = corner, .originY = corner};
  std::vector<std::vector<std::pair<const TJoint*, TOraNode>>> cells;  // cell -> (bone, layer)
  TRgbaImage picture{result.side, result.side, {}};
  picture.pixels.resize(size_t(result.side) * size_t(result.side) * 4);
  for (const auto& [part, strip] : set.strips) {
    const TJoint* bone = TemplateBone(*drawing.pose, part);
    if (!bone) {
      result.notes.push_back("Part '" + NameToUtf8(TPartName(part)) +
                             "' has no bone in the pose and is not in the template.");
      continue;
    }
    for (int32_t cell = 0; cell < int32_t(strip->cells.size()); ++cell) {
      // Without this the crop would also take in the pixels of the cell drawn before.
      ClearTransparent(*surface);
      DrawJoint(painter, strip.get(), *bone, cell, drawing.setsize, drawing.scale);
      ReadPixels(*surface, 0, 0, result.side, result.side, picture.pixels.data());
      // Strips may differ in length, so the list grows to the longest one. A part with 2 cells
      // simply has no layer in the group of cell 2.
      if (cells.size() <= size_t(cell)) cells.resize(size_t(cell) + 1);
      cells[size_t(cell)].emplace_back(bone, CroppedLayer(NameToUtf8(TPartName(part)), picture));
    }
  }
  TOraNode guide = CroppedLayer(GuideLayerName({poseName, frame, drawing.scale, drawing.setsize}),
                                SkeletonGuide(set, drawing));
  guide.locked = true;
  result.top.push_back(std::move(guide));
  for (size_t cell = 0; cell < cells.size(); ++cell) {
    TOraNode group;
    group.name = "cell " + std::to_string(cell);
    group.group = true;
    // The parts drawn last in the pose lie on top, as they do in the character.
    auto& layers = cells[cell];
    // Joint addresses stand for drawing order, which holds only while the pose keeps its joints in
    // one contiguous block. The highest address goes first because the stack is listed from the
    // top, and parts that share a bone keep the set's order.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [bone, layer] : layers) group.children.push_back(std::move(layer));
    result.top.push_back(std::move(group));
  }
  return result;
}

std::vector<std::string> WriteDrawingTemplate(const TImageSet& set, const TDrawingFrame& drawing,
                                              const std::string& path, const std::string& poseName,
                                              int32_t frame) {
  TDrawingTemplate made = MakeDrawingTemplate(set, drawing, poseName, frame);
  try {
    // The drawing is encoded in full before the save file is made, so a failure up to here has not
    // touched the destination's folder.
    std::vector<uint8_t> bytes = WriteOra(made.side, made.side, made.top);
    TSaveFile file(path);
    file.WriteAll(std::string(bytes.begin(), bytes.end()));
    file.Commit();
  } catch (const EWriteError& failure) {
    throw EMessage("Could not write drawing '" + path + "': " + failure.what());
  }
  return made.notes;
}
