#include "platform/clear_transparent.h"

#include "platform/draw_qt.h"

void ClearTransparent() {
  TSurface* target = Target();
  if (!target) return;
  // Premultiplied zero is transparent black; filling the image from here also tells the
  // drawing layer that its record of what lies on the surface is out of date.
  SurfaceImage(*target).fill(0u);
}
