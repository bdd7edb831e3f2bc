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

namespace {
std::shared_ptr<TImageStrip> StripFromFile(std::optional<std::vector<uint8_t>> bytes,
                                           int32_t cells);

// A strip's file as setinfo names it, relative to the set's folder even when it starts with a
// slash (the folder's path and the name were always joined by one).
std::string WithinFolder(const std::string& file) {
  size_t start = file.find_first_not_of('/');
  return start == std::string::npos ? "" : file.substr(start);
}

TImageSet LoadFromFolder(const TFolderHandle& handle, const std::string& folder,
                         const std::string& name) {
  TReadStream setinfo(handle.fd, "setinfo", folder + "/setinfo");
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
    std::shared_ptr<TImageStrip> strip =
        StripFromFile(ReadWholeFileAt(handle.fd, WithinFolder(file)), TextToInt(count));
    if (!strip) throw EMessage("Could not load image '" + file + "'!");
    set.strips[part] = std::move(strip);
  }
  return set;
}
}  // namespace

TImageSet LoadImageSetFolder(const std::string& folder, const std::string& name) {
  // Every file is read through one handle of the folder, so that a set replaced meanwhile
  // (its folder swapped for a new one) is read wholly old or wholly new; a read the swap broke
  // (the old folder's files removed under it) starts again with the new folder.
  constexpr int kAttempts = 8;
  for (int attempt = 1;; ++attempt) {
    TFolderHandle handle(folder);
    if (!IsDirectory(folder)) throw EMessage("Image set not found '" + name + "'!");
    try {
      return LoadFromFolder(handle, folder, name);
    } catch (const std::runtime_error&) {
      if (attempt == kAttempts || handle.fd < 0 || handle.StillAt(folder)) throw;
    }
  }
}

TImageSet LoadImageSet(const std::string& name) {
  return LoadImageSetFolder("imagesets/" + name, name);
}

std::shared_ptr<TImageStrip> LoadImageStrip(const std::string& path, int32_t cells) {
  return StripFromFile(ReadWholeFile(path), cells);
}

namespace {
std::shared_ptr<TImageStrip> StripFromFile(std::optional<std::vector<uint8_t>> bytes,
                                           int32_t cells) {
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
}  // namespace
