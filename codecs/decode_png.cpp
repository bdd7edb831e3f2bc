// PNG decoding with libpng. Errors leave libpng by longjmp back to ReadPng, never through
// our C++ frames with live destructors: everything that owns memory lives in TPngRead,
// which the caller holds.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "codecs/decode.h"

namespace {
struct TPngRead {
  const uint8_t* data = nullptr;
  size_t size = 0;      // bytes of data
  size_t position = 0;  // bytes consumed by libpng
  png_structp png = nullptr;
  png_infop info = nullptr;
  TRgbaImage image;
  std::vector<png_bytep> rows;  // one pointer into image.pixels per row
};

// Ancillary chunks (text, ICC profiles) larger than this are dropped, not buffered.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(8) << 20;

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* read = static_cast<TPngRead*>(png_get_io_ptr(png));
  if (length > read->size - read->position) png_error(png, "truncated");
  std::memcpy(out, read->data + read->position, length);
  read->position += length;
}

[[noreturn]] void FailSilently(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Runs libpng over read->data; false when the file is broken or over the budget.
bool ReadPng(TPngRead* read) {
  if (setjmp(png_jmpbuf(read->png))) return false;
  png_set_read_fn(read->png, read, ReadFromMemory);
  png_set_user_limits(read->png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(read->png, kMaxChunkBytes);
  png_read_info(read->png, read->info);

  png_uint_32 width = png_get_image_width(read->png, read->info);
  png_uint_32 height = png_get_image_height(read->png, read->info);
  if (width == 0 || height == 0 || width > uint32_t(kMaxImageSide) ||
      height > uint32_t(kMaxImageSide) || uint64_t(width) * height * 4 > kMaxImageBytes)
    return false;

  // Everything becomes 8-bit RGBA: palettes and low-depth grey expand, tRNS becomes alpha,
  // 16-bit samples keep their high byte, and images without alpha get an opaque one.
  png_set_expand(read->png);
  png_set_strip_16(read->png);
  png_set_gray_to_rgb(read->png);
  png_set_add_alpha(read->png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(read->png);
  png_read_update_info(read->png, read->info);
  if (png_get_rowbytes(read->png, read->info) != size_t(width) * 4) return false;

  read->image.width = int32_t(width);
  read->image.height = int32_t(height);
  read->image.pixels.resize(size_t(width) * height * 4);
  read->rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    read->rows[y] = read->image.pixels.data() + size_t(y) * width * 4;
  png_read_image(read->png, read->rows.data());
  // The chunks after the pixels are not needed, so a file cut short after its image data
  // still loads.
  return true;
}
}  // namespace

std::optional<TRgbaImage> DecodePng(const uint8_t* data, size_t size) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return std::nullopt;
  TPngRead read;
  read.data = data;
  read.size = size;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailSilently, IgnoreWarning);
  if (!read.png) return std::nullopt;
  read.info = png_create_info_struct(read.png);
  bool ok = false;
  if (read.info) {
    try {
      ok = ReadPng(&read);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  png_destroy_read_struct(&read.png, &read.info, nullptr);
  if (!ok) return std::nullopt;
  return std::move(read.image);
}
