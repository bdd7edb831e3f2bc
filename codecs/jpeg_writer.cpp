/*
 * Turns an RGBA image into JPEG bytes in memory. EncodeJpeg owns the row buffer and the output,
 * while Compress drives libjpeg one row at a time. A library error jumps back into Compress, which
 * returns false, and the caller gets an empty vector.
 */
#include "codecs/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {
struct TJpegError {
  // Must stay the first member: ErrorExit casts libjpeg's pointer to base back to the whole
  // struct.
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

// libjpeg's default handler ends the process; come back to EncodeJpeg instead.
[[noreturn]] void ErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<TJpegError*>(info->err)->escape, 1);
}

// Only plain C data lives in this frame, so leaving it by longjmp skips no destructor.
bool Compress(const TRgbaImage& image, int quality, uint8_t* row, unsigned char** out,
              unsigned long* size) {
  jpeg_compress_struct info;
  TJpegError error;
  info.err = jpeg_std_error(&error.base);
  error.base.error_exit = ErrorExit;
  if (setjmp(error.escape)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  info.image_width = JDIMENSION(image.width);
  info.image_height = JDIMENSION(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // jpeg_write_scanlines advances next_scanline, which ends the loop. At width 100, row 2 starts
    // at byte 800.
    const uint8_t* source = &image.pixels[size_t(info.next_scanline) * size_t(image.width) * 4];
    for (int32_t x = 0; x < image.width; ++x) {
      row[x * 3] = source[x * 4];
      row[x * 3 + 1] = source[x * 4 + 1];
      row[x * 3 + 2] = source[x * 4 + 2];
    }
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}
}  // namespace

std::vector<uint8_t> EncodeJpeg(const TRgbaImage& image, int quality) {
  if (image.width <= 0 || image.height <= 0) return {};
  std::vector<uint8_t> row(size_t(image.width) * 3);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  bool ok = Compress(image, quality, row.data(), &out, &size);
  std::vector<uint8_t> bytes;
  if (ok && out) bytes.assign(out, out + size);
  // jpeg_mem_dest allocates the buffer with malloc when out starts null, so it is released with
  // free, after the copy.
  std::free(out);
  return bytes;
}
