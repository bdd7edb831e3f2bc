#include "raster/clear_transparent.h"

#include "raster/draw_qt.h"

void ClearTransparent(TSurface& surface) {
  // Premultiplied zero is transparent black.
  SurfaceImage(surface).fill(0u);
}
