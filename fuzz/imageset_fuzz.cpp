// The image-set loader on a scratch set folder. The input is split at each "#STRIP#": the
// first piece is the setinfo file, the next (up to four) are the files s0 to s3 beside it, so
// a setinfo naming s0... reaches the decoders through the loader. The loader either fills
// the maps with strips whose cells match their counts, or raises one of its failures.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_files.h"
#include "model/errors.h"
#include "model/imageset.h"
#include "model/text.h"

namespace {
constexpr std::string_view kSeparator = "#STRIP#";
constexpr int kMaxStrips = 4;

void CheckSet(const TImageMap& images, const TTextMap& counts) {
  if (images.size() != counts.size()) std::abort();
  for (const auto& [part, strip] : images) {
    int32_t cells = TextToInt(counts.at(part));
    if (!strip || cells < 1 || strip->cells.size() != size_t(cells)) std::abort();
    for (const TRgbaImage& cell : strip->cells) {
      if (cell.width != strip->cellwidth || cell.height != strip->cellheight || cell.width < 1 ||
          cell.pixels.size() != size_t(cell.width) * size_t(cell.height) * 4)
        std::abort();
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TFuzzFolder folder;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find(kSeparator);
  std::string_view setinfo = input.substr(0, cut);
  // File names climbing out of the set could reach any file on the machine; the loader
  // itself goes wherever setinfo points, so the harness keeps it inside its folder.
  if (setinfo.find("..") != std::string_view::npos) return 0;
  folder.Write("setinfo", reinterpret_cast<const uint8_t*>(setinfo.data()), setinfo.size());
  for (int i = 0; i < kMaxStrips; ++i) {
    std::string name = "s" + std::to_string(i);
    if (cut == std::string_view::npos) {
      folder.Remove(name);
      continue;
    }
    size_t start = cut + kSeparator.size();
    cut = input.find(kSeparator, start);
    std::string_view strip = input.substr(start, cut == std::string_view::npos ? cut : cut - start);
    folder.Write(name, reinterpret_cast<const uint8_t*>(strip.data()), strip.size());
  }

  int32_t setSize = -1;
  TImageMap images;
  TTextMap counts;
  try {
    LoadImageSetFolder(folder.path.string(), "fuzz", setSize, images, counts);
    if (setSize < 0 || setSize > 255) std::abort();
  } catch (const EMessage&) {
  } catch (const EReadError&) {
  }
  CheckSet(images, counts);
  return 0;
}
