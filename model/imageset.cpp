#include "model/imageset.h"

#include <algorithm>

#include "codecs/decode.h"
#include "errors/errors.h"
#include "model/text.h"
#include "os/files.h"
#include "os/stream.h"

namespace {
// One setinfo line: up to LF, NUL or the end of the file, CR dropped. At the end of the
// file this is the empty text.
std::string ReadSetinfoLine(TReadStream& stream) {
  std::string line;
  for (;;) {
    int c = stream.ReadByteOrEnd();
    if (c < 0 || c == '\n' || c == '\0') return line;
    if (c != '\r') line.push_back(char(c));
  }
}
}  // namespace

TImageSet LoadImageSetFolder(const std::string& folder, const std::string& name) {
  if (!IsDirectory(folder)) throw EMessage("Image set not found '" + name + "'!");
  TReadStream setinfo(folder + "/setinfo");
  if (!setinfo.IsOpen()) throw EMessage("Invalid image set '" + name + "': Setinfo missing!");
  TImageSet set;
  set.folder = folder;
  set.size = setinfo.ReadU8();
  // The end is tested only before an entry: an entry cut short reads its missing lines as
  // empty texts.
  while (!setinfo.AtEnd()) {
    std::string part = ReadSetinfoLine(setinfo);
    std::string file = ReadSetinfoLine(setinfo);
    std::string count = ReadSetinfoLine(setinfo);
    std::shared_ptr<TImageStrip> strip = LoadImageStrip(folder + "/" + file, TextToInt(count));
    if (!strip) throw EMessage("Could not load image '" + file + "'!");
    set.strips[part] = std::move(strip);
  }
  return set;
}

TImageSet LoadImageSet(const std::string& name) {
  return LoadImageSetFolder("imagesets/" + name, name);
}

std::shared_ptr<TImageStrip> LoadImageStrip(const std::string& path, int32_t cells) {
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) return nullptr;
  std::optional<TRgbaImage> image = DecodeImage(bytes->data(), bytes->size());
  bytes.reset();
  // A count that leaves no cell at least one pixel wide has no strip to show.
  if (!image || cells < 1 || cells > image->width) return nullptr;

  std::shared_ptr<TImageStrip> strip = NewImageStrip();
  strip->cellwidth = image->width / cells;
  strip->cellheight = image->height;
  size_t imageRow = size_t(image->width) * 4;
  size_t cellRow = size_t(strip->cellwidth) * 4;
  strip->cells.resize(size_t(cells));
  for (int32_t i = 0; i < cells; ++i) {
    TRgbaImage& cell = strip->cells[size_t(i)];
    cell.width = strip->cellwidth;
    cell.height = strip->cellheight;
    cell.pixels.resize(cellRow * size_t(cell.height));
    for (int32_t y = 0; y < cell.height; ++y) {
      const uint8_t* from = image->pixels.data() + imageRow * size_t(y) + cellRow * size_t(i);
      std::copy(from, from + cellRow, cell.pixels.data() + cellRow * size_t(y));
    }
  }
  return strip;
}
