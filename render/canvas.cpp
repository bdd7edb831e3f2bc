// Canvas painting: the checkerboard under the character.
#include "render/canvas.h"

#include "model/state.h"
#include "platform/draw.h"

void DrawBackground() {
  SetScale(1, 1);
  SetRotation(0);
  SetOrigin(0, 0);
  const TSurface* target = Target();
  const int32_t width = target ? SurfaceWidth(*target) : -1;
  const int32_t height = target ? SurfaceHeight(*target) : -1;
  // Both bounds inclusive: the last row and column may start at the edge and show nothing.
  for (int32_t y = 0; y <= height; y += 5) {
    for (int32_t x = 0; x <= width; x += 5) {
      uint8_t grey = x % 2 == y % 2 ? 60 : 50;
      SetColor(grey, grey, grey);
      DrawRect(float(x), float(y), 5, 5);
    }
  }
  SetColor(255, 255, 255);
}

void PaintCanvas() {
  Clear();
  DrawBackground();
  if (Character) Character->Draw();
}
