/*
 * Turns pixel samples into complete PNG and JPEG files held in byte vectors, through libpng and
 * libjpeg, and writes little-endian numbers and the start of a PNG by hand. The two library
 * builders set up the header and its options first, then hand over the rows, because both
 * libraries fix the header before the pixels. PngHeaderOnly does without libpng, so a huge size
 * can be announced without supplying its rows.
 */
#include "tests/codecs/image_fixtures.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>
#include <zlib.h>

#include <csetjmp>
#include <stdexcept>

namespace {
// libpng calls this for each piece it writes; the io pointer is the vector that PngBytes
// registered.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<TBytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void PutU32BigEndian(TBytes& out, uint32_t value) {
  // The shift is signed because the loop ends when it reaches -8. 100000 gives 0, 1, 0x86, 0xA0.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}
}  // namespace

TPngLayout Png(uint32_t width, uint32_t height, int colortype, int bitdepth, TBytes rows) {
  TPngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.colortype = colortype;
  layout.bitdepth = bitdepth;
  layout.rows = std::move(rows);
  return layout;
}

TBytes PngBytes(const TPngLayout& layout) {
  TBytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no handlers given, a libpng error jumps back to here, where the structures are freed and
  // the failure goes on as an exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("fixture PNG could not be written");
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, layout.width, layout.height, layout.bitdepth, layout.colortype,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency have to be set before png_write_info, which writes the chunks that
  // precede the pixels.
  if (!layout.palette.empty())
    png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
  if (!layout.trnsalpha.empty())
    png_set_tRNS(png, info, layout.trnsalpha.data(), int(layout.trnsalpha.size()), nullptr);
  if (layout.trnscolorset) png_set_tRNS(png, info, nullptr, 0, &layout.trnscolor);
  png_write_info(png, info);
  // Needs a height above 0 and rows of equal length: 32 bytes of 16-bit RGBA at 2 x 2 give 16 per
  // row.
  size_t rowBytes = layout.rows.size() / layout.height;
  std::vector<png_bytep> rows;
  for (uint32_t y = 0; y < layout.height; ++y)
    rows.push_back(const_cast<png_bytep>(layout.rows.data() + y * rowBytes));
  png_write_image(png, rows.data());  // writes every Adam7 pass of an interlaced image
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TBytes JpegBytes(int width, int height, int components, const TBytes& samples, bool progressive,
                 bool manyscans) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  // Picks the file's colour space from in_color_space, so that has to be set first; the calls
  // below then override some of these defaults.
  jpeg_set_defaults(&cinfo);
  if (components == 4) jpeg_set_colorspace(&cinfo, JCS_CMYK);  // writes the Adobe marker
  jpeg_set_quality(&cinfo, 100, TRUE);
  // Keeps chroma at full resolution, so that the colours of neighbouring 8 x 8 blocks do not mix.
  for (int c = 0; c < cinfo.num_components; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  if (progressive) jpeg_simple_progression(&cinfo);
  // Declared outside the if because cinfo.scan_info points into it until compression is finished.
  std::vector<jpeg_scan_info> scans;
  if (manyscans) {
    scans.push_back({components, {0, 1, 2, 3}, 0, 0, 0, 0});  // every DC coefficient
    for (int c = 0; c < components; ++c)
      for (int k = 1; k < 64; ++k) scans.push_back({1, {c, 0, 0, 0}, k, k, 0, 0});
    cinfo.scan_info = scans.data();
    cinfo.num_scans = int(scans.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() +
                                        size_t(cinfo.next_scanline) * size_t(width * components));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The size is final only after jpeg_finish_compress. libjpeg allocated the buffer, as
  // jpeg_mem_dest was given a null one, and destroying cinfo does not release it, hence the free
  // below.
  TBytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  free(buffer);
  return out;
}

void PutU16(TBytes& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void PutU32(TBytes& out, uint32_t value) {
  PutU16(out, value & 0xffff);
  PutU16(out, value >> 16);
}

TBytes PngHeaderOnly(uint32_t width, uint32_t height) {
  TBytes out = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  auto chunk = [&out](const char* type, const TBytes& data) {
    // The length counts the data alone, while the checksum covers type and data, hence the joined
    // body.
    TBytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    PutU32BigEndian(out, uint32_t(data.size()));
    out.insert(out.end(), body.begin(), body.end());
    PutU32BigEndian(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
  };
  TBytes header;
  PutU32BigEndian(header, width);
  PutU32BigEndian(header, height);
  header.insert(header.end(), {8, PNG_COLOR_TYPE_RGBA, 0, 0, 0});
  chunk("IHDR", header);
  // The start of the pixel data: libpng reads the header fully once it meets this chunk.
  TBytes zeros(64, 0);
  TBytes data(compressBound(uLong(zeros.size())));
  uLongf length = uLongf(data.size());
  compress(data.data(), &length, zeros.data(), uLong(zeros.size()));
  // compressBound gave room for the worst case; compress has since put the real length in its
  // place.
  data.resize(length);
  chunk("IDAT", data);
  return out;
}
