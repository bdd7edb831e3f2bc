// Temporary definitions until the codecs and the drawing layer land; each owner deletes
// its part.
#include "platform/draw.h"

// Stands in for the drawing layer with a surface that is only its two dimensions: creation and the
// size queries work, while drawing and state calls keep nothing.
struct TSurface {
  int32_t width = 0, height = 0;
};
std::shared_ptr<TSurface> CreateSurface(int32_t width, int32_t height) {
  // Sizes are stored unchecked, so zero or negative ones come back unchanged from SurfaceWidth and
  // SurfaceHeight.
  return std::make_shared<TSurface>(TSurface{width, height});
}
int32_t SurfaceWidth(const TSurface& s) { return s.width; }
int32_t SurfaceHeight(const TSurface& s) { return s.height; }
void SetTarget(TSurface*) {}
// Null even after SetTarget, which stores nothing, so callers must test before dereferencing.
TSurface* Target() { return nullptr; }
void SetOrigin(float, float) {}
void SetScale(float, float) {}
void SetRotation(float) {}
void SetColor(uint8_t, uint8_t, uint8_t) {}
void SetClearColor(uint8_t, uint8_t, uint8_t) {}
void Clear() {}
void DrawRect(float, float, float, float) {}
void DrawImage(const TImageStrip&, float, float, int32_t) {}
// The output buffer is left untouched: afterwards it holds whatever the caller put there.
void ReadPixels(int32_t, int32_t, int32_t, int32_t, uint8_t*) {}
