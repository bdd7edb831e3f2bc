// The OpenRaster reader on arbitrary bytes: it either refuses them with a reason or gives
// layers whose pixels fill their images exactly, within the canvas limits.
#include <cstdlib>

#include "platform/errors.h"
#include "platform/ora.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Lower limits than a user's, so that the fuzzer spends its time on the format rather
  // than on unpacking a gigabyte.
  TOraLimits limits;
  limits.unpackedbytes = uint64_t(64) << 20;
  limits.pixelbytes = uint64_t(64) << 20;
  try {
    TOraDrawing drawing = ReadOra(data, size, limits);
    if (drawing.width < 1 || drawing.height < 1 || drawing.width > 16384 || drawing.height > 16384)
      std::abort();
    for (const TOraLayer& layer : drawing.layers)
      if (layer.image.pixels.size() != size_t(layer.image.width) * size_t(layer.image.height) * 4 ||
          layer.opacity < 0 || layer.opacity > 1 || (!layer.visible && layer.image.width != 0))
        std::abort();
  } catch (const EDrawingError&) {
  }
  return 0;
}
