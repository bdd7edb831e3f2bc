#include "model/drawing_import.h"

#include "errors/errors.h"
#include "model/anim_file.h"
#include "model/drawing_layers.h"
#include "model/drawing_names.h"

namespace {
std::string CanvasProblem(const TOraDrawing& drawing, int32_t scale, int32_t& setsize) {
  const int32_t side = drawing.width;
  if (drawing.width != drawing.height) {
    return "the canvas is " + std::to_string(drawing.width) + " × " +
           std::to_string(drawing.height) + " pixels, and a drawing's canvas is square";
  }
  if (setsize > 0) {
    if (int64_t(side) == 2 * int64_t(setsize) * scale) return "";
    return "the canvas is " + std::to_string(side) + " pixels on a side, and cell size " +
           std::to_string(setsize) + " at scale " + std::to_string(scale) + " needs 2 × " +
           std::to_string(setsize) + " × " + std::to_string(scale) + " = " +
           std::to_string(2 * setsize * scale);
  }
  if (side % (2 * scale) == 0 && side / (2 * scale) >= 1 && side / (2 * scale) <= 255) {
    setsize = side / (2 * scale);
    return "";
  }
  return "the canvas is " + std::to_string(side) + " pixels on a side, which at scale " +
         std::to_string(scale) +
         " gives no whole cell size from 1 to 255 (a canvas is 2 × cell size × scale)";
}
}  // namespace

const char kSetNameRule[] =
    "one folder name (not blank, not starting with '.', without '/' or control characters)";

bool IsSetName(const std::string& name) {
  return name.find_first_not_of(" \t") != std::string::npos && name[0] != '.' &&
         name.find('/') == std::string::npos && !HoldsControlCharacter(name);
}

std::shared_ptr<TAnim> LoadPose(const std::string& root, const std::string& pose, int32_t frame) {
  auto anim = LoadAnimFile(root + "/animations/" + pose, pose);
  if (frame < 0 || size_t(frame) >= anim->framelist.size())
    throw EMessage("Animation '" + pose + "' has no frame " + std::to_string(frame) + ".");
  return anim;
}

TImportResult ImportDrawing(const TImportRequest& request) {
  const TImageSetSource& source = request.source;
  auto pose = LoadPose(request.root, source.pose, source.frame);
  const TFrame& frame = *pose->framelist[size_t(source.frame)];
  const std::string file = "'" + source.drawing + "'";
  TOraDrawing drawing;
  try {
    drawing = ReadOraFile(source.drawing);
  } catch (const EDrawingError& failure) {
    throw EMessage("Could not read drawing " + file + ": " + failure.what());
  }
  TImportResult result;
  result.setsize = request.setsize;
  if (std::string problem = CanvasProblem(drawing, source.scale, result.setsize); !problem.empty())
    throw EMessage("Could not read drawing " + file + ": " + problem + ".");

  TSortedLayers sorted;
  try {
    sorted = SortLayers(std::move(drawing), PartsOfPose(frame));
  } catch (const EDrawingError& failure) {
    throw EMessage("Could not read drawing " + file + ": " + failure.what() + ".");
  }
  TCutResult cut = CutDrawing(sorted.art, {&frame, result.setsize, source.scale});
  result.notes = std::move(sorted.notes);
  result.notes.insert(result.notes.end(), cut.notes.begin(), cut.notes.end());
  if (cut.parts.empty()) {
    std::string text = "No part could be cut from drawing " + file + ".";
    for (const std::string& note : result.notes) text += "\n" + note;
    throw EMessage(text);
  }
  result.folder = request.folder;
  WriteImageSetFolder(result.folder, result.setsize, cut.parts, source);
  result.parts = std::move(cut.parts);
  return result;
}
