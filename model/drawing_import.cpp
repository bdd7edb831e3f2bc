/*
 * Turns a layered drawing and a reference pose into an image set folder. ImportDrawing reads the
 * file, with its guide taken out, and passes it to ImportReadDrawing, which works in a fixed
 * order: settle the request against the guide, load the pose, check the canvas, sort the layers,
 * cut the parts, write. Later steps use what earlier ones settled, and writing comes last so that
 * a refusal leaves an existing set alone.
 */
#include "model/drawing_import.h"

#include "errors/errors.h"
#include "model/anim_file.h"
#include "model/drawing_layers.h"
#include "model/drawing_names.h"

namespace {
// An empty answer means the canvas fits. setsize goes both ways: above 0 it is checked, otherwise
// it is worked out from the canvas and filled in. scale must not be 0, since the second case
// divides by it.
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
  // A canvas of 512 at scale 4 gives 512 / 8 = 64. One of 100 leaves a remainder and one of 2048
  // gives 256, so both are refused.
  if (side % (2 * scale) == 0 && side / (2 * scale) >= 1 && side / (2 * scale) <= 255) {
    setsize = side / (2 * scale);
    return "";
  }
  return "the canvas is " + std::to_string(side) + " pixels on a side, which at scale " +
         std::to_string(scale) +
         " gives no whole cell size from 1 to 255 (a canvas is 2 × cell size × scale)";
}
// Puts what the drawing says into request where nothing was given; answers why not when the
// drawing says otherwise than was given, or its canvas is not the size it says.
std::string ApplyOrigin(TImportRequest& request, const std::optional<TDrawingOrigin>& origin,
                        const TOraDrawing& drawing) {
  if (!origin) return "";
  TImageSetSource& source = request.source;
  const std::string made = "the drawing's guide layer says it was made ";
  if (request.posegiven && (source.pose != origin->pose || source.frame != origin->frame))
    return made + "in pose " + origin->pose + ":" + std::to_string(origin->frame) + ", not " +
           source.pose + ":" + std::to_string(source.frame);
  if (request.scalegiven && source.scale != origin->scale)
    return made + "at scale " + std::to_string(origin->scale) + ", not " +
           std::to_string(source.scale);
  // The cell size has no flag of its own; a value above 0 counts as given.
  if (request.setsize > 0 && request.setsize != origin->setsize)
    return made + "at cell size " + std::to_string(origin->setsize) + ", not " +
           std::to_string(request.setsize);
  // Copied only after the comparisons, which would otherwise compare the guide with itself.
  source.pose = origin->pose;
  source.frame = origin->frame;
  source.scale = origin->scale;
  request.setsize = origin->setsize;
  // Cell size 64 at scale 4 needs 512 × 512. A canvas of 500 × 512 is refused here, before
  // CanvasProblem could call it not square.
  const int64_t side = 2 * int64_t(origin->setsize) * origin->scale;
  if (drawing.width != side || drawing.height != side)
    return "the canvas is " + std::to_string(drawing.width) + " × " +
           std::to_string(drawing.height) + " pixels, and its guide layer says " +
           std::to_string(side) + " × " + std::to_string(side) + " (2 × cell size " +
           std::to_string(origin->setsize) + " × scale " + std::to_string(origin->scale) +
           "); the paint program may have cut the canvas to the art, so keep the canvas as the "
           "template has it";
  return "";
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
  // Frames count from 0, so 8 frames allow 0 to 7. ImportReadDrawing indexes framelist without a
  // test of its own and relies on this one.
  if (frame < 0 || size_t(frame) >= anim->framelist.size())
    throw EMessage("Animation '" + pose + "' has no frame " + std::to_string(frame) + ".");
  return anim;
}

TReadDrawing ReadDrawingFile(const std::string& path) {
  TReadDrawing read;
  try {
    read.drawing = ReadOraFile(path);
    read.origin = TakeGuide(read.drawing);
  } catch (const EDrawingError& failure) {
    throw EMessage("Could not read drawing '" + path + "': " + failure.what());
  }
  return read;
}

TImportResult ImportDrawing(const TImportRequest& request) {
  return ImportReadDrawing(request, ReadDrawingFile(request.source.drawing));
}

TImportResult ImportReadDrawing(const TImportRequest& given, TReadDrawing&& read) {
  const std::string file = "'" + given.source.drawing + "'";
  TImportRequest request = given;
  if (std::string problem = ApplyOrigin(request, read.origin, read.drawing); !problem.empty())
    throw EMessage("Could not read drawing " + file + ": " + problem + ".");
  TOraDrawing& drawing = read.drawing;
  const TImageSetSource& source = request.source;
  // pose has to stay alive until the cut is done: frame refers into it, and CutDrawing is given
  // its address.
  auto pose = LoadPose(request.root, source.pose, source.frame);
  const TFrame& frame = *pose->framelist[size_t(source.frame)];
  TImportResult result;
  // May still be 0 here. CanvasProblem then fills it in, so the code below reads result.setsize
  // and not request.setsize.
  result.setsize = request.setsize;
  if (std::string problem = CanvasProblem(drawing, source.scale, result.setsize); !problem.empty())
    throw EMessage("Could not read drawing " + file + ": " + problem + ".");

  TSortedLayers sorted;
  try {
    // Takes the pixels out of drawing, so the canvas checks come before it and nothing reads
    // drawing after it.
    sorted = SortLayers(std::move(drawing), PartsOfPose(frame));
  } catch (const EDrawingError& failure) {
    throw EMessage("Could not read drawing " + file + ": " + failure.what() + ".");
  }
  TCutResult cut = CutDrawing(sorted.art, {&frame, result.setsize, source.scale});
  result.notes = std::move(sorted.notes);
  result.notes.insert(result.notes.end(), cut.notes.begin(), cut.notes.end());
  // result is lost when this throws, so the notes gathered so far travel in the message instead.
  if (cut.parts.empty()) {
    std::string text = "No part could be cut from drawing " + file + ".";
    for (const std::string& note : result.notes) text += "\n" + note;
    throw EMessage(text);
  }
  result.folder = request.folder;
  // The writer reads cut.parts, so they move into result only afterwards.
  WriteImageSetFolder(result.folder, result.setsize, cut.parts, source);
  result.parts = std::move(cut.parts);
  return result;
}
