#include "platform/clear_transparent.h"

#include "platform/draw_qt.h"

void ClearTransparent(TSurface& surface) {
  // Premultiplied zero is transparent black.
  SurfaceImage(surface).fill(0u);
}
