/*
 * Checks the PNG writer against libpng's reader and against the raw layout of the format. A
 * synthetic image goes row by row through TPngWriter to a scratch file, whose chunks, header
 * fields and pixels are compared with what went in and with the in-memory EncodePng. Two further
 * tests make creating and filling a file fail and expect an EWriteError with the system's message.
 */
#include "codecs/png_writer.h"

#include <png.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "gtest/gtest.h"
#include "tests/support/scratch.h"

namespace {
bool IsCharacterDevice(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 && S_ISCHR(info.st_mode);
}

// The channels depend on the column, the row or both, so that swapped rows, columns or channels
// show in a comparison.
TRgbaImage Sample(int32_t width, int32_t height) {
  TRgbaImage image{width, height, {}};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      image.pixels.insert(image.pixels.end(),
                          {uint8_t(x * 7), uint8_t(y * 13), uint8_t(x ^ y), uint8_t(255 - x)});
  return image;
}

uint32_t BigEndian32(const uint8_t* p) {
  // PNG stores numbers high byte first. Each byte is widened before its shift, since 128 or more
  // shifted by 24 would not fit a signed int.
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The chunk types of a PNG file in order.
std::vector<std::string> ChunkTypes(const std::vector<uint8_t>& png) {
  std::vector<std::string> types;
  for (size_t at = 8; at + 8 <= png.size();) {
    uint32_t length = BigEndian32(&png[at]);
    types.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
    // A chunk takes 12 bytes besides its data, for length, type and CRC: IHDR with 13 bytes of
    // data leads from 8 to 33.
    at += 12 + length;
  }
  return types;
}

struct TReadBack {
  png_uint_32 width = 0, height = 0;
  int bitdepth = 0, colortype = 0, interlace = 0, compression = 0, filter = 0;
  std::vector<uint8_t> pixels;
};

struct TMemoryReader {
  const std::vector<uint8_t>* bytes;
  // Starts past the signature, in step with png_set_sig_bytes(png, 8) in ReadBack, which tells
  // libpng that those bytes are already consumed.
  size_t at = 8;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<TMemoryReader*>(png_get_io_ptr(png));
  // png_error does not return but jumps to the setjmp in ReadBack, so the copy below never reads
  // past the end.
  if (reader->at + length > reader->bytes->size()) png_error(png, "short");
  std::memcpy(out, reader->bytes->data() + reader->at, length);
  reader->at += length;
}

// Reads the file back with libpng, untransformed.
TReadBack ReadBack(const std::vector<uint8_t>& bytes) {
  TReadBack result;
  TMemoryReader reader{&bytes};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    ADD_FAILURE() << "libpng could not read the file back";
    return {};
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_get_IHDR(png, info, &result.width, &result.height, &result.bitdepth, &result.colortype,
               &result.interlace, &result.compression, &result.filter);
  // Four bytes per pixel fit the rows of an 8-bit RGBA file, as nothing here converts another
  // format.
  result.pixels.resize(size_t(result.width) * result.height * 4);
  for (png_uint_32 y = 0; y < result.height; ++y)
    png_read_row(png, result.pixels.data() + size_t(y) * result.width * 4, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

TEST(PngWriter, WritesRgbaRowsWithOnlyTheThreeCriticalChunks) {
  TScratchDir dir;
  TRgbaImage image = Sample(37, 5);
  std::string path = dir.path + "/sheet.png";
  {
    TPngWriter writer(path, 37, 5);
    for (int32_t y = 0; y < 5; ++y) writer.WriteRow(&image.pixels[size_t(y) * 37 * 4]);
    writer.Finish();
  }
  std::vector<uint8_t> bytes = ReadBytes(path);

  std::vector<std::string> types = ChunkTypes(bytes);
  ASSERT_GE(types.size(), 3u);
  EXPECT_EQ(types.front(), "IHDR");
  EXPECT_EQ(types.back(), "IEND");
  for (size_t i = 1; i + 1 < types.size(); ++i) EXPECT_EQ(types[i], "IDAT");

  TReadBack back = ReadBack(bytes);
  EXPECT_EQ(back.width, 37u);
  EXPECT_EQ(back.height, 5u);
  EXPECT_EQ(back.bitdepth, 8);
  EXPECT_EQ(back.colortype, PNG_COLOR_TYPE_RGBA);
  EXPECT_EQ(back.interlace, PNG_INTERLACE_NONE);
  EXPECT_EQ(back.compression, PNG_COMPRESSION_TYPE_DEFAULT);
  EXPECT_EQ(back.filter, PNG_FILTER_TYPE_DEFAULT);
  EXPECT_EQ(back.pixels, image.pixels);

  // zlib marks its stream with the level's class: levels 7 to 9 are class 3.
  size_t idat = 8 + 12 + 13;
  EXPECT_EQ(bytes[idat + 9] >> 6, 3) << "zlib level class";

  EXPECT_EQ(EncodePng(image), bytes) << "in-memory encoding differs from the file";
  // The smallest setting is a harder search for the same pixels.
  EXPECT_EQ(ReadBack(EncodePng(image, TPngEffort::Smallest)).pixels, image.pixels);
}

TEST(PngWriter, AFileThatCannotBeCreatedRaisesTheSystemsReason) {
  TScratchDir dir;
  try {
    TPngWriter writer(dir.path + "/no-such-folder/sheet.png", 4, 4);
    FAIL() << "no failure";
  } catch (const EWriteError& error) {
    EXPECT_STREQ(error.what(), "No such file or directory");
  }
}

TEST(PngWriter, AFullDiskRaisesTheSystemsReason) {
  if (!IsCharacterDevice("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TRgbaImage image = Sample(256, 64);
  try {
    // /dev/full can be opened, but writes to it fail for lack of space. Buffering may delay the
    // error to a later row or to Finish, so the whole sequence stands inside the try.
    TPngWriter writer("/dev/full", 256, 64);
    for (int32_t y = 0; y < 64; ++y) writer.WriteRow(&image.pixels[size_t(y) * 256 * 4]);
    writer.Finish();
    FAIL() << "no failure";
  } catch (const EWriteError& error) {
    EXPECT_STREQ(error.what(), "No space left on device");
  }
}
}  // namespace
