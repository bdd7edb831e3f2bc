/*
 * Looks up the shown frame's neighbours by the number the frame itself carries, then hands them
 * with the document's placement to DrawPoseOverlay, where null stands for no neighbour.
 */
#include "render/pose_canvas.h"

#include "raster/draw.h"
#include "render/pose_overlay.h"

void DrawFrameOverlay(TSurface& surface, const TDocument& doc, const TAnim* anim,
                      const TFrame& frame, int32_t selectedJoint, bool onionSkin) {
  const TPosePlacement at = PosePlacement(doc, SurfaceWidth(surface), SurfaceHeight(surface));
  const TFrame* previous = nullptr;
  const TFrame* next = nullptr;
  if (onionSkin && anim) {
    const auto& frames = anim->framelist;
    const int64_t count = int64_t(frames.size());
    const int64_t n = frame.num;
    // Adding count before the modulo keeps the index from going negative: of 5 frames, frame 0
    // gets (0 + 5 - 1) % 5 = 4.
    if (n >= 0 && n < count && frames[size_t(n)].get() == &frame) {
      previous = frames[size_t((n + count - 1) % count)].get();
      next = frames[size_t((n + 1) % count)].get();
      if (previous == &frame) previous = nullptr;
      // Two frames: the other one is both neighbours; it shows once.
      if (next == &frame || next == previous) next = nullptr;
    }
  }
  DrawPoseOverlay(surface, frame, at.originX, at.originY, at.unit, selectedJoint, previous, next);
}
