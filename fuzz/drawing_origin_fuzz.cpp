// What a drawing says about how it was made, on arbitrary bytes: the guide layer's name, and
// the `source` file beside a set made from a drawing. Each is read or refused with a message;
// a guide name that reads is written back to the same name.
//
// The first byte picks what the rest is. Odd: a guide layer's name. Even: a source file.
#include <cstdlib>
#include <string>

#include "errors/errors.h"
#include "fuzz/fuzz_files.h"
#include "model/drawing_guide.h"
#include "model/imageset_write.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2) {
    std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
      std::optional<TDrawingOrigin> origin = ParseGuideLayerName(name);
      if (origin && ParseGuideLayerName(GuideLayerName(*origin)) != origin) std::abort();
      if (origin && (origin->scale < 1 || origin->scale > 8 || origin->setsize < 1 ||
                     origin->setsize > 255 || origin->frame < 0 || origin->pose.empty()))
        std::abort();
    } catch (const EDrawingError&) {
    }
    return 0;
  }
  static TFuzzFolder folder;
  folder.Write("source", data + 1, size - 1);
  try {
    auto source = ReadImageSetSource(folder.path.string());
    if (source &&
        (source->scale < 1 || source->scale > 8 || source->frame < 0 || source->drawing.empty()))
      std::abort();
  } catch (const EMessage&) {
  }
  return 0;
}
