// The steps that WriteSheet (render/export.h) chains: the plan of the files to write with the
// refusals made before anything is drawn, and the drawing and encoding of each kind of sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codecs/gif_writer.h"
#include "codecs/webp_writer.h"
#include "model/document.h"
#include "render/export_frames.h"
#include "render/sheet_info.h"
#include "render/sheet_layout.h"

// One sheet to write: which animations, under which names, to which files.
struct TSheetPlan {
  std::vector<std::shared_ptr<TAnim>> anims;  // in list order
  std::vector<std::string> names;             // distinct, one per animation, as the atlas says
  std::string png;
  std::string atlas;                  // empty when no atlas is written
  std::string godot;                  // the Godot resource; empty when none is written
  std::vector<std::string> previews;  // one per animation: its preview, or empty for none
  TSheetLayout layout;  // rows: where the cells lie; packed: only cell and padding count
};

struct TExportPlan {
  TFrameDrawing drawing;
  std::vector<TSheetPlan> sheets;
  int64_t frames = 0;  // frames drawn over all sheets
};

// How many frames anim has; none when there is no animation.
int32_t FrameCount(const std::shared_ptr<TAnim>& anim);

// The files of doc's export to path (see WriteSheet) and how its frames are drawn. Raises
// EMessage, before anything is drawn or written, when an option is out of range, the set's cell
// size is 0, no animation has a frame, a rows sheet cannot be made within memory (naming the
// largest zoom that fits), packed sheets cannot hold one frame (CheckPackedFrame) or an
// animation's preview frames would take more than kMaxPreviewBytes.
TExportPlan PlanExport(const TDocument& doc, const std::string& path);

// Called with every frame as exported (drawing.side on a side), with the index of its
// animation among its sheet plan's animations.
using TFrameSink = std::function<void(size_t anim, const TRgbaImage& frame)>;

// An animated preview being encoded, of kind (not None): the frames go to its encoder one at a
// time, as they are drawn.
struct TPreviewEncoder {
  TPreviewKind kind = TPreviewKind::Gif;
  TGifAnimation gif;    // for GIF
  TWebpAnimation webp;  // for WebP
};

TPreviewEncoder BeginPreview(TPreviewKind kind, int32_t side, int32_t frameMs);
void AddPreviewFrame(TPreviewEncoder& encoder, const TRgbaImage& frame);
// The whole file of the frames added. Raises EWriteError when the encoder fails.
std::string FinishPreview(TPreviewEncoder& encoder);

// Draws plan's rows sheet on surface (drawing.drawn on a side) a row of cells at a time and streams
// it to a PNG at file. Answers what the sheet holds (its image: plan.png's file name), or nothing
// once onCell answers false. Raises EWriteError when file cannot be written.
std::optional<TSheetInfo> EncodeRowsSheet(TSurface& surface, const TDocument& doc,
                                          const TFrameDrawing& drawing, const TSheetPlan& plan,
                                          const std::string& file, const TFrameSink& onFrame,
                                          const std::function<bool()>& onCell);

// Draws plan's frames on surface, stores them trimmed and once each (render/packed_sheet.h), packs
// them into the smallest sheet within the options' max size and writes it as a PNG at file. Answers
// as EncodeRowsSheet; raises EMessage when the frames do not fit, EWriteError when file cannot
// be written.
std::optional<TSheetInfo> EncodePackedSheet(TSurface& surface, const TDocument& doc,
                                            const TFrameDrawing& drawing, const TSheetPlan& plan,
                                            const std::string& file, const TFrameSink& onFrame,
                                            const std::function<bool()>& onCell);
