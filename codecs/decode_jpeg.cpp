// JPEG decoding with libjpeg(-turbo). libjpeg's default error handler prints and ends the
// process; ours longjmps back to ReadJpeg instead and prints nothing. Everything that owns
// memory lives in TJpegRead, which the caller holds, so no destructor is skipped.
#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <new>
#include <vector>

#include "codecs/decode.h"

namespace {
// A progressive file may carry many scans, each a full pass over the image; a few dozen is
// normal, thousands only make decoding slow.
constexpr int kMaxScans = 100;
// Working memory for libjpeg (a progressive file buffers all of its coefficients).
constexpr long kMaxJpegMemory = long(768) << 20;

struct TJpegRead {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  jmp_buf escape{};
  TRgbaImage image;
  std::vector<uint8_t> row;  // one decoded row when the output needs converting
};

TJpegRead* ReadOf(j_common_ptr cinfo) {
  return static_cast<TJpegRead*>(cinfo->client_data);
}

[[noreturn]] void Escape(j_common_ptr cinfo) {
  std::longjmp(ReadOf(cinfo)->escape, 1);
}

// Warnings are silent, except that a file cut short is a broken file, not an image with a
// grey bottom.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) Escape(cinfo);
}

void OutputNothing(j_common_ptr) {}

void LimitScans(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > kMaxScans) Escape(cinfo);
}

// Adobe's CMYK files store the inks inverted (255 = no ink); others store them plainly.
void CmykToRgba(const uint8_t* cmyk, uint8_t* rgba, size_t count, bool inverted) {
  for (size_t i = 0; i < count; ++i, cmyk += 4, rgba += 4) {
    unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    rgba[0] = uint8_t((c * k + 127) / 255);
    rgba[1] = uint8_t((m * k + 127) / 255);
    rgba[2] = uint8_t((y * k + 127) / 255);
    rgba[3] = 255;
  }
}

// Creates the decoder and runs it over data; false when the file is broken, hostile or over the
// budget.
bool ReadJpeg(TJpegRead* read, const uint8_t* data, size_t size) {
  j_decompress_ptr cinfo = &read->cinfo;
  if (setjmp(read->escape)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->mem->max_memory_to_use = kMaxJpegMemory;
  read->progress.progress_monitor = LimitScans;
  cinfo->progress = &read->progress;
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);

  JDIMENSION width = cinfo->image_width, height = cinfo->image_height;
  if (width == 0 || height == 0 || width > JDIMENSION(kMaxImageSide) ||
      height > JDIMENSION(kMaxImageSide) || uint64_t(width) * height * 4 > kMaxImageBytes)
    return false;

  bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  if (cmyk)
    cinfo->out_color_space = JCS_CMYK;
  else if (cinfo->num_components == 1 || cinfo->num_components == 3)
    cinfo->out_color_space = JCS_EXT_RGBA;  // grey and colour alike, alpha filled opaque
  else
    return false;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_width != width || cinfo->output_height != height ||
      cinfo->output_components != 4)
    return false;

  read->image.width = int32_t(width);
  read->image.height = int32_t(height);
  read->image.pixels.resize(size_t(width) * height * 4);
  if (cmyk) read->row.resize(size_t(width) * 4);
  while (cinfo->output_scanline < height) {
    uint8_t* out = read->image.pixels.data() + size_t(cinfo->output_scanline) * width * 4;
    JSAMPROW target = cmyk ? read->row.data() : out;
    if (jpeg_read_scanlines(cinfo, &target, 1) != 1) return false;
    if (cmyk) CmykToRgba(read->row.data(), out, width, cinfo->saw_Adobe_marker);
  }
  // The markers after the last row are not needed; the caller releases the decoder.
  return true;
}
}  // namespace

std::optional<TRgbaImage> DecodeJpeg(const uint8_t* data, size_t size) {
  if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) return std::nullopt;
  TJpegRead read;
  read.cinfo.err = jpeg_std_error(&read.errors);
  read.cinfo.client_data = &read;
  read.errors.error_exit = Escape;
  read.errors.emit_message = EmitMessage;
  read.errors.output_message = OutputNothing;
  bool ok = false;
  try {
    ok = ReadJpeg(&read, data, size);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  jpeg_destroy_decompress(&read.cinfo);  // safe on a decoder that was never fully created
  if (!ok) return std::nullopt;
  return std::move(read.image);
}
