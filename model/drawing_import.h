// A layered drawing becomes an image set: read it, sort its layers into parts and cells, cut
// every part along its bone in the reference pose and write the set, all or nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/drawing_cut.h"
#include "model/drawing_guide.h"
#include "model/imageset_write.h"

struct TImportRequest {
  TImageSetSource source;  // the drawing; the pose, frame and scale where it says none
  std::string root = ".";  // the folder holding animations/
  std::string folder;      // where the set goes, for example root + "/imagesets/knight"
  int32_t setsize = 0;     // the set's cell size; 0: what the drawing says, or else the canvas
                           // width / (2 · scale)
  // Whether the user gave source's pose and frame, and its scale: a drawing that says
  // otherwise is then refused. Values not given give way to what the drawing says.
  bool posegiven = false, scalegiven = false;
};

// A drawing read for an import, its guide layer taken out (model/drawing_guide.h).
struct TReadDrawing {
  TOraDrawing drawing;
  std::optional<TDrawingOrigin> origin;  // what the guide says, if anything
};

// Reads the drawing at path. Raises EMessage "Could not read drawing '<path>': <reason>".
TReadDrawing ReadDrawingFile(const std::string& path);

struct TImportResult {
  std::string folder;  // where the set was written
  int32_t setsize = 0;
  std::vector<TCutPart> parts;     // as written, strips included
  std::vector<std::string> notes;  // what was left out or changed, one line each
};

// Imports request.source.drawing into request.folder, replacing a set already there.
// Raises EMessage, writing nothing, when:
//   the pose cannot be loaded ("Could not find animation file ..."), or lacks the frame:
//     "Animation '<pose>' has no frame <N>."
//   the drawing cannot be read: "Could not read drawing '<file>': <reason>" (the canvas not
//     square, or not 2 · cell size · scale pixels on a side, among the reasons)
//   no part could be cut: "No part could be cut from drawing '<file>'." and the notes below it
//   the set cannot be written: "Could not write image set '<folder>': <reason>"
//   the drawing says how it was made and that differs from what was given, or its canvas is not
//     the size it says: "Could not read drawing '<file>': <reason>"
TImportResult ImportDrawing(const TImportRequest& request);
// The same for a drawing read already.
TImportResult ImportReadDrawing(const TImportRequest& request, TReadDrawing&& read);

// The pose animation root/animations/<pose>, with its frame checked. Raises EMessage.
std::shared_ptr<TAnim> LoadPose(const std::string& root, const std::string& pose, int32_t frame);

// Whether name can be an image set's folder name: one path component, not blank, not starting
// with '.' (hidden, and the import's own temporary folders start so), without control
// characters (a newline would split the lines that name it).
bool IsSetName(const std::string& name);
// That rule, as messages give it.
extern const char kSetNameRule[];
