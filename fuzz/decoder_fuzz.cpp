// One image decoder (FUZZ_DECODER, set by the build) on arbitrary bytes: it either refuses
// them or gives an image within the pixel budget whose pixels fill it exactly.
#include <cstdlib>

#include "codecs/decode.h"
#include "os/headless.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The BMP decoder reads through Qt, which wants its application object; the others do not
  // mind it.
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static THeadlessToolkitHandle toolkit = StartHeadlessToolkit(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<TRgbaImage> image = FUZZ_DECODER(data, size);
  if (image) {
    if (image->width < 1 || image->height < 1 || image->width > kMaxImageSide ||
        image->height > kMaxImageSide ||
        image->pixels.size() != size_t(image->width) * size_t(image->height) * 4 ||
        image->pixels.size() > kMaxImageBytes)
      std::abort();
  }
  return 0;
}
