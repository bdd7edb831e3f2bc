// The OpenRaster reader on arbitrary bytes: it either refuses them with a reason or gives
// layers whose pixels fill their images exactly, within the canvas limits.
//
// The first byte picks what the rest is. Odd: a whole archive. Even: only stack.xml, which is
// packed here beside two small layer images, since mutating stack.xml inside an archive
// nearly always breaks its checksum and never reaches the layer tree.
#include <zip.h>

#include <cstdlib>
#include <vector>

#include "codecs/ora.h"
#include "codecs/png_writer.h"
#include "errors/errors.h"

namespace {
std::vector<uint8_t> Packed(const uint8_t* stack, size_t size) {
  static const std::vector<uint8_t> png = EncodePng({2, 1, {255, 0, 0, 255, 0, 0, 0, 0}});
  static const char mimetype[] = "image/openraster";
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
  zip_source_keep(buffer);
  auto add = [zip](const char* name, const void* bytes, size_t length) {
    zip_int64_t index = zip_file_add(zip, name, zip_source_buffer(zip, bytes, length, 0), 0);
    zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);  // deflate is slow here
  };
  add("mimetype", mimetype, sizeof mimetype - 1);
  add("stack.xml", stack, size);
  add("data/a.png", png.data(), png.size());
  add("data/b.png", png.data(), png.size());
  zip_close(zip);
  zip_stat_t stat;
  zip_source_stat(buffer, &stat);
  std::vector<uint8_t> archive(stat.size);
  zip_source_open(buffer);
  zip_source_read(buffer, archive.data(), archive.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return archive;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> archive =
      data[0] % 2 ? std::vector<uint8_t>(data + 1, data + size) : Packed(data + 1, size - 1);
  // Lower limits than a user's, so that the fuzzer spends its time on the format rather
  // than on unpacking a gigabyte.
  TOraLimits limits;
  limits.unpackedbytes = uint64_t(64) << 20;
  limits.pixelbytes = uint64_t(64) << 20;
  try {
    TOraDrawing drawing = ReadOra(archive.data(), archive.size(), limits);
    if (drawing.width < 1 || drawing.height < 1 || drawing.width > 16384 || drawing.height > 16384)
      std::abort();
    for (const TOraLayer& layer : drawing.layers)
      if (layer.image.pixels.size() != size_t(layer.image.width) * size_t(layer.image.height) * 4 ||
          layer.opacity < 0 || layer.opacity > 1 || (!layer.visible && layer.image.width != 0) ||
          layer.groups.size() > size_t(limits.depth))
        std::abort();
  } catch (const EDrawingError&) {
  }
  return 0;
}
