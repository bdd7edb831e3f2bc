// The image-set loader on a scratch set folder. The input is split at each "#STRIP#": the
// first piece is the setinfo file, the next (up to four) are the files s0 to s3 beside it, so
// a setinfo naming s0... reaches the decoders through the loader. The loader either gives a
// set whose parts and cell counts are the ones setinfo names, or raises one of its failures.
#include <cstdlib>
#include <map>
#include <string_view>

#include "errors/errors.h"
#include "fuzz/fuzz_files.h"
#include "model/imageset.h"
#include "model/text.h"

namespace {
constexpr std::string_view kSeparator = "#STRIP#";
constexpr int kMaxStrips = 4;

// The parts setinfo names with their cell counts, read by the format's own rules: a size
// byte, then entries of three lines (ending at LF, NUL or the end, CR dropped); a later
// entry of a part replaces an earlier one.
std::map<std::string, int32_t> NamedParts(std::string_view setinfo) {
  std::map<std::string, int32_t> parts;
  size_t at = 1;
  auto line = [&setinfo, &at] {
    std::string text;
    while (at < setinfo.size()) {
      char c = setinfo[at++];
      if (c == '\n' || c == '\0') break;
      if (c != '\r') text.push_back(c);
    }
    return text;
  };
  while (at < setinfo.size()) {
    std::string part = line();
    line();
    parts[part] = TextToInt(line());
  }
  return parts;
}

void CheckSet(const TImageSet& set, std::string_view setinfo) {
  if (setinfo.empty() || set.size != uint8_t(setinfo[0])) std::abort();
  std::map<std::string, int32_t> named = NamedParts(setinfo);
  if (set.strips.size() != named.size()) std::abort();
  for (const auto& [part, strip] : set.strips) {
    if (!strip || !named.count(part) || strip->cells.size() != size_t(named[part])) std::abort();
    if (CellCount(set, part) < 1) std::abort();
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

  try {
    CheckSet(LoadImageSetFolder(folder.path.string(), "fuzz"), setinfo);
  } catch (const EMessage&) {
  } catch (const EReadError&) {
  }
  return 0;
}
