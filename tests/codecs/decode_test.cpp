/*
 * Builds small PNG, JPEG, BMP and TGA files in memory, runs them through DecodeImage and compares
 * the result with the RGBA pixels they were made from, exactly or, for JPEG, within a tolerance.
 * The later tests cut, corrupt or oversize such files and expect no image or a consistent one. The
 * operator new replaced here serves the whole program; two atomics shared with it let the budget
 * test measure the largest request made during one decode.
 */
#include "codecs/decode.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "gtest/gtest.h"
#include "tests/codecs/image_fixtures.h"

// The largest single request made through operator new while a probe is armed: shows that
// an over-budget header is refused before its pixels are allocated.
namespace {
std::atomic<bool> probing{false};
std::atomic<size_t> largestRequest{0};
}  // namespace

// Also reached by new[], whose default version calls this one; a direct malloc is not seen. Size 0
// becomes 1 since malloc(0) may return null, which would be taken for failure here.
void* operator new(size_t size) {
  if (probing && size > largestRequest) largestRequest = size;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace {
// Pixels written as 0xRRGGBBAA, one per entry, rows top first.
TBytes Rgba(std::initializer_list<uint32_t> pixels) {
  TBytes out;
  for (uint32_t p : pixels)
    out.insert(out.end(), {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
  return out;
}

// Gives the picture expected from a format that stores no alpha. It works on its own copy, so
// kQuad and kStrip stay intact; half green 0x00FF0080 becomes 0x00FF00FF.
TBytes Opaque(TBytes rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

std::optional<TRgbaImage> Decode(const TBytes& bytes) {
  return DecodeImage(bytes.data(), bytes.size());
}

void ExpectImage(const std::optional<TRgbaImage>& image, int32_t width, int32_t height,
                 const TBytes& pixels, const std::string& name) {
  // A failed assertion returns from this helper only: the empty optional is not read and the
  // caller goes on with its next case.
  ASSERT_TRUE(image.has_value()) << name;
  EXPECT_EQ(image->width, width) << name;
  EXPECT_EQ(image->height, height) << name;
  EXPECT_EQ(image->pixels, pixels) << name;
}

// A 2 x 2 picture with every kind of alpha: opaque red, half green, clear blue, opaque grey.
const TBytes kQuad = Rgba({0xFF0000FF, 0x00FF0080, 0x0000FF00, 0x0A141EFF});

// ---- PNG

TEST(DecodePng, NormalisesEveryColourTypeToRgba) {
  struct TCase {
    std::string name;
    TPngLayout layout;
    TBytes expected;
  };
  TPngLayout rgba = Png(2, 2, PNG_COLOR_TYPE_RGBA, 8, kQuad);
  TPngLayout rgb = Png(2, 2, PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30});
  TPngLayout rgba16 = Png(2, 2, PNG_COLOR_TYPE_RGBA, 16, {});
  for (uint8_t v : kQuad) rgba16.rows.insert(rgba16.rows.end(), {v, 0x80});  // high byte kept
  std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
  TPngLayout indexed = Png(2, 2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 3});
  // Indices are packed from the high bits and each row starts a new byte: 0x10 is 00 01, so 0 and
  // 1, and 0xB0 is 10 11, so 2 and 3.
  TPngLayout indexed2 = Png(2, 2, PNG_COLOR_TYPE_PALETTE, 2, {0x10, 0xB0});
  for (TPngLayout* layout : {&indexed, &indexed2}) {
    layout->palette = palette;
    layout->trnsalpha = {255, 128, 0};  // the last entry has none: opaque
  }
  TPngLayout grey = Png(2, 2, PNG_COLOR_TYPE_GRAY, 8, {0, 128, 255, 7});
  TPngLayout grey1 = Png(2, 2, PNG_COLOR_TYPE_GRAY, 1, {0x80, 0x40});
  // Two pixels of grey and alpha, high byte first: (200, 1) with (0, 0) gives grey 200 and alpha
  // 0, (50, 9) with (255, 255) gives grey 50 and alpha 255.
  TPngLayout greyAlpha16 =
      Png(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {200, 1, 0, 0, 50, 9, 255, 255});
  // The transparent colour is 0, 0, 255, as red and green stay zero from the layout's defaults.
  // Only the third pixel matches it: its alpha becomes 0 and its colour stays.
  TPngLayout keyed = rgb;
  keyed.trnscolorset = true;
  keyed.trnscolor.blue = 255;

  std::vector<TCase> cases = {
      {"RGBA 8-bit", rgba, kQuad},
      {"RGB 8-bit is opaque", rgb, Opaque(kQuad)},
      {"RGBA 16-bit", rgba16, kQuad},
      {"palette with tRNS", indexed, kQuad},
      {"2-bit palette with tRNS", indexed2, kQuad},
      {"grey", grey, Rgba({0x000000FF, 0x808080FF, 0xFFFFFFFF, 0x070707FF})},
      {"1-bit grey", grey1, Rgba({0xFFFFFFFF, 0x000000FF, 0x000000FF, 0xFFFFFFFF})},
      {"grey and alpha 16-bit", greyAlpha16, Rgba({0xC8C8C800, 0x323232FF})},
      {"RGB with a tRNS colour", keyed, Rgba({0xFF0000FF, 0x00FF00FF, 0x0000FF00, 0x0A141EFF})},
  };
  for (const TCase& c : cases)
    ExpectImage(Decode(PngBytes(c.layout)), int32_t(c.layout.width), int32_t(c.layout.height),
                c.expected, c.name);
}

TEST(DecodePng, ReadsInterlacedImages) {
  // 9 x 7 is no multiple of Adam7's 8 x 8 tile, so the passes meet partial tiles both ways. The
  // largest values, 8 * 20 = 160 and 6 * 30 = 180, fit a byte, so no two pixels are alike.
  TPngLayout layout = Png(9, 7, PNG_COLOR_TYPE_RGBA, 8, {});
  for (uint32_t y = 0; y < layout.height; ++y)
    for (uint32_t x = 0; x < layout.width; ++x)
      layout.rows.insert(layout.rows.end(),
                         {uint8_t(x * 20), uint8_t(y * 30), uint8_t(x + y), 200});
  TPngLayout interlaced = layout;
  interlaced.interlaced = true;
  ExpectImage(Decode(PngBytes(interlaced)), 9, 7, layout.rows, "Adam7");
}

// ---- JPEG: a 16 x 16 picture of four flat 8 x 8 blocks, compared with a tolerance.

struct TQuadrants {
  uint8_t colours[4][3];  // top-left, top-right, bottom-left, bottom-right
};

// The four areas line up with JPEG's own 8 x 8 blocks, so no block contains an edge that
// compression would blur.
TBytes QuadrantSamples(const TQuadrants& q, int components) {
  TBytes samples;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint8_t* c = q.colours[(y / 8) * 2 + x / 8];
      if (components == 1) samples.push_back(c[0]);
      if (components == 3) samples.insert(samples.end(), c, c + 3);
      if (components == 4) samples.insert(samples.end(), {c[0], c[1], c[2], 255});
    }
  return samples;
}

void ExpectQuadrants(const std::optional<TRgbaImage>& image, const TQuadrants& q, bool grey,
                     const std::string& name) {
  ASSERT_TRUE(image.has_value()) << name;
  ASSERT_EQ(image->width, 16) << name;
  ASSERT_EQ(image->height, 16) << name;
  // Reads one pixel in each block, at (4, 4), (12, 4), (4, 12) and (12, 12). The tolerance of 3
  // allows for rounding in colour conversion and quantisation, while alpha is exact as JPEG has
  // none.
  for (int block = 0; block < 4; ++block) {
    int x = (block % 2) * 8 + 4, y = (block / 2) * 8 + 4;
    const uint8_t* p = &image->pixels[size_t(y * 16 + x) * 4];
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(p[channel], q.colours[block][grey ? 0 : channel], 3)
          << name << " block " << block << " channel " << channel;
    EXPECT_EQ(p[3], 255) << name;
  }
}

const TQuadrants kColours = {{{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {240, 240, 240}}};
const TQuadrants kGreys = {{{30}, {100}, {170}, {240}}};

TEST(DecodeJpeg, ReadsColourGreyProgressiveAndCmyk) {
  TBytes baseline = JpegBytes(16, 16, 3, QuadrantSamples(kColours, 3), false);
  TBytes progressive = JpegBytes(16, 16, 3, QuadrantSamples(kColours, 3), true);
  // Marker of a progressive frame. If the fixture lacked it, the progressive case would only
  // repeat the baseline one.
  TBytes sof2 = {0xFF, 0xC2};
  ASSERT_NE(std::search(progressive.begin(), progressive.end(), sof2.begin(), sof2.end()),
            progressive.end());
  ExpectQuadrants(Decode(baseline), kColours, false, "baseline");
  ExpectQuadrants(Decode(progressive), kColours, false, "progressive");
  ExpectQuadrants(Decode(JpegBytes(16, 16, 1, QuadrantSamples(kGreys, 1), false)), kGreys, true,
                  "grey");
  ExpectQuadrants(Decode(JpegBytes(16, 16, 1, QuadrantSamples(kGreys, 1), true)), kGreys, true,
                  "progressive grey");
  // Adobe CMYK stores inverted inks: (r, g, b, 255) is the colour r, g, b.
  ExpectQuadrants(Decode(JpegBytes(16, 16, 4, QuadrantSamples(kColours, 4), false)), kColours,
                  false, "CMYK");
}

TEST(DecodeJpeg, RefusesAProgressiveFileWithTooManyScans) {
  // The same small picture as in the test above, split into 1 + 3 * 63 = 190 scans. The ordinary
  // progressive file of these pixels decodes, so the scan count is what sets this one apart.
  TBytes hostile = JpegBytes(16, 16, 3, QuadrantSamples(kColours, 3), true, true);
  EXPECT_FALSE(Decode(hostile).has_value());
}

// ---- BMP, written byte by byte: the 14-byte file header, then the rest.

TBytes BmpFile(const TBytes& infoAndPalette, const TBytes& pixels) {
  TBytes out = {'B', 'M'};
  // For a 2 x 2 24-bit picture the file size is 14 + 40 + 16 = 70 and the pixels start at 14 + 40
  // = 54. A palette is part of infoAndPalette, so the offset skips it.
  PutU32(out, uint32_t(14 + infoAndPalette.size() + pixels.size()));
  PutU32(out, 0);
  PutU32(out, uint32_t(14 + infoAndPalette.size()));
  out.insert(out.end(), infoAndPalette.begin(), infoAndPalette.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// Writes 40 header bytes whatever headerSize says; a caller that announces a larger header appends
// the rest itself.
TBytes BmpInfo(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
               uint32_t headerSize = 40, uint32_t colours = 0) {
  TBytes out;
  PutU32(out, headerSize);
  PutU32(out, uint32_t(width));
  // A negative height marks rows stored top first; the cast keeps its bits, -2 becoming
  // 0xFFFFFFFE.
  PutU32(out, uint32_t(height));
  PutU16(out, 1);
  PutU16(out, bits);
  PutU32(out, compression);
  for (uint32_t v : {0u, 2835u, 2835u, colours, 0u}) PutU32(out, v);
  return out;
}

// The 2 x 2 picture as stored rows: bottom row first unless topDown, each padded to 4 bytes.
TBytes BmpRows(const TBytes& rgba, int bytesPerPixel, bool topDown) {
  TBytes out;
  for (int row = 0; row < 2; ++row) {
    int y = topDown ? row : 1 - row;
    // Padding is counted from here: two 3-byte pixels make 6 bytes and get 2 zeros, two 4-byte
    // pixels need none.
    size_t start = out.size();
    for (int x = 0; x < 2; ++x) {
      const uint8_t* p = &rgba[size_t(y * 2 + x) * 4];
      if (bytesPerPixel == 3) out.insert(out.end(), {p[2], p[1], p[0]});
      if (bytesPerPixel == 4) out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
    while ((out.size() - start) % 4) out.push_back(0);
  }
  return out;
}

TEST(DecodeBmp, ReadsPaletteTrueColourAndAlphaVariants) {
  TBytes bottomUp24 = BmpFile(BmpInfo(2, 2, 24, 0), BmpRows(kQuad, 3, false));
  TBytes topDown24 = BmpFile(BmpInfo(2, -2, 24, 0), BmpRows(kQuad, 3, true));

  TBytes paletted = BmpInfo(2, 2, 8, 0, 40, 4);
  // Little-endian order turns 0xFF0000 into the bytes 0, 0, 255, 0, which are a palette entry's
  // blue, green, red and unused byte.
  for (uint32_t rgb : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0x0A141Eu}) PutU32(paletted, rgb);
  // The bottom row comes first: indices 2 and 3 with two padding bytes, then 0 and 1 with two
  // more.
  TBytes indexed = BmpFile(paletted, {2, 3, 0, 0, 0, 1, 0, 0});

  // A V5 header with bit fields, including an alpha mask.
  TBytes v5 = BmpInfo(2, 2, 32, 3, 124);
  // Masks for red, green, blue and alpha. They fit the byte order B, G, R, A from BmpRows, which
  // read as a little-endian number is 0xAARRGGBB.
  for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) PutU32(v5, mask);
  PutU32(v5, 0x73524742);  // 'sRGB'
  // 40 header bytes, 16 of masks and 4 of colour space make 60; the 64 zeros added here reach the
  // 124 announced. BmpFile derives the pixel offset from this size, so a wrong count would shift
  // the pixels.
  v5.resize(v5.size() + 36 + 12 + 16, 0);
  ASSERT_EQ(v5.size(), 124u);
  TBytes withAlpha = BmpFile(v5, BmpRows(kQuad, 4, false));

  ExpectImage(Decode(bottomUp24), 2, 2, Opaque(kQuad), "24-bit bottom-up");
  ExpectImage(Decode(topDown24), 2, 2, Opaque(kQuad), "24-bit top-down");
  ExpectImage(Decode(indexed), 2, 2, Opaque(kQuad), "8-bit palette");
  ExpectImage(Decode(withAlpha), 2, 2, kQuad, "32-bit V5 with alpha");
}

// ---- TGA, written byte by byte. The picture is 4 x 2 with runs for RLE:
//   A A A B
//   C D E E
const TBytes kStrip = Rgba({0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0x00FF0080,  //
                            0x0000FF00, 0x0A141EFF, 0xFFFFFFFF, 0xFFFFFFFF});

struct TTgaLayout {
  uint8_t type = 2;        // 1 mapped, 2 true-colour, 3 grey; +8 for RLE
  uint8_t bits = 32;       // per stored pixel (or index)
  uint8_t descriptor = 0;  // bit 5: top row first; bit 4: right to left; low bits: alpha
  uint8_t mapbits = 0;     // per palette entry; 0 without a palette
  bool footer = false;
  TBytes id;  // the optional image id field
};

// Initialises by position, so the arguments have to follow the order of the fields in TTgaLayout.
TTgaLayout Tga(uint8_t type, uint8_t bits, uint8_t descriptor, uint8_t mapbits = 0,
               bool footer = false, TBytes id = {}) {
  return {type, bits, descriptor, mapbits, footer, std::move(id)};
}

// One stored unit per pixel, in image order.
std::vector<TBytes> TgaUnits(const TTgaLayout& layout, const TBytes& rgba,
                             const std::vector<uint8_t>& indices) {
  std::vector<TBytes> units;
  for (size_t i = 0; i < rgba.size() / 4; ++i) {
    const uint8_t* p = &rgba[i * 4];
    // The palette is tested first, as it means that a pixel is stored as its index; indices then
    // needs one entry per pixel.
    if (layout.mapbits)
      units.push_back({indices[i]});
    else if ((layout.type & 7) == 3)
      units.push_back({p[0]});
    else if (layout.bits == 32)
      units.push_back({p[2], p[1], p[0], p[3]});
    else if (layout.bits == 24)
      units.push_back({p[2], p[1], p[0]});
    else {
      // One alpha bit, then 5 bits each of red, green and blue. Opaque red gives 0x8000 | 31 << 10
      // = 0xFC00, stored low byte first as 0x00, 0xFC.
      uint16_t v = uint16_t((p[3] ? 0x8000 : 0) | (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | p[2] >> 3);
      units.push_back({uint8_t(v), uint8_t(v >> 8)});
    }
  }
  return units;
}

TBytes TgaFile(const TTgaLayout& layout, const TBytes& rgba, int width, int height,
               const std::vector<uint8_t>& indices = {}, const TBytes& palette = {}) {
  std::vector<TBytes> units = TgaUnits(layout, rgba, indices);
  // Reorder into the file's row and column order.
  std::vector<TBytes> stored;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      // With descriptor 0 the file's first row is the picture's last: row 0 of a 4 x 2 picture
      // takes y = 1, so C D E E is stored before A A A B.
      int y = (layout.descriptor & 0x20) ? row : height - 1 - row;
      int x = (layout.descriptor & 0x10) ? width - 1 - column : column;
      stored.push_back(units[size_t(y * width + x)]);
    }
  TBytes data;
  if (layout.type < 8) {
    for (const TBytes& u : stored) data.insert(data.end(), u.begin(), u.end());
  } else {
    for (size_t i = 0; i < stored.size();) {
      // A run packet: A A A becomes 0x82 and one A. Seven bits hold the count less one, hence the
      // limit of 128.
      size_t run = 1;
      while (i + run < stored.size() && run < 128 && stored[i + run] == stored[i]) ++run;
      if (run > 1) {
        data.push_back(uint8_t(0x80 | (run - 1)));
        data.insert(data.end(), stored[i].begin(), stored[i].end());
        i += run;
        continue;
      }
      // A raw packet grows until two equal units follow, which are left for a run. Top row first,
      // the strip becomes a run of 3 A, raw B C D and a run of 2 E; the raw packet crosses from
      // one row into the next.
      size_t raw = 1;
      while (i + raw < stored.size() && raw < 128 &&
             (i + raw + 1 >= stored.size() || stored[i + raw] != stored[i + raw + 1]))
        ++raw;
      data.push_back(uint8_t(raw - 1));
      for (size_t k = 0; k < raw; ++k)
        data.insert(data.end(), stored[i + k].begin(), stored[i + k].end());
      i += raw;
    }
  }
  TBytes out = {uint8_t(layout.id.size()), uint8_t(layout.mapbits ? 1 : 0), layout.type};
  PutU16(out, 0);
  PutU16(out, layout.mapbits ? uint32_t(palette.size() / (layout.mapbits / 8)) : 0);
  out.push_back(layout.mapbits);
  PutU16(out, 0);
  PutU16(out, 0);
  PutU16(out, uint32_t(width));
  PutU16(out, uint32_t(height));
  out.push_back(layout.bits);
  out.push_back(layout.descriptor);
  // The id field, the palette and the pixels follow the 18-byte header in this order; the header
  // gives their sizes, not their offsets.
  out.insert(out.end(), layout.id.begin(), layout.id.end());
  out.insert(out.end(), palette.begin(), palette.end());
  out.insert(out.end(), data.begin(), data.end());
  // A 26-byte footer: two zero offsets, for no extension or developer area, then the signature,
  // whose closing zero byte has to be added separately.
  if (layout.footer) {
    PutU32(out, 0);
    PutU32(out, 0);
    std::string signature = "TRUEVISION-XFILE.";
    out.insert(out.end(), signature.begin(), signature.end());
    out.push_back(0);
  }
  return out;
}

// What a 16-bit TGA keeps of a colour: 5 bits per channel, no alpha.
TBytes As16Bit(TBytes rgba) {
  // 20 keeps 20 >> 3 = 2 and comes back as 2 * 255 / 31 = 16, rounded down; 255 stays 255. Alpha
  // is 255 even for the clear pixel, as the 16-bit cases declare no alpha bits in their
  // descriptors.
  for (size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = i % 4 == 3 ? 255 : uint8_t((rgba[i] >> 3) * 255 / 31);
  return rgba;
}

TEST(DecodeTga, ReadsTrueColourGreyAndMappedFilesRawAndRle) {
  struct TCase {
    std::string name;
    TTgaLayout layout;
    TBytes expected;
  };
  std::vector<TCase> cases = {
      {"raw 32-bit, top row first, footer", Tga(2, 32, 0x28, 0, true), kStrip},
      {"raw 24-bit, bottom row first", Tga(2, 24, 0x00), Opaque(kStrip)},
      {"raw 16-bit", Tga(2, 16, 0x20), As16Bit(kStrip)},
      {"RLE 32-bit, bottom row first", Tga(10, 32, 0x08), kStrip},
      {"RLE 24-bit, top row first, footer", Tga(10, 24, 0x20, 0, true), Opaque(kStrip)},
      {"RLE 16-bit, bottom row first", Tga(10, 16, 0x00), As16Bit(kStrip)},
      {"raw 32-bit, right to left, with an id field", Tga(2, 32, 0x38, 0, false, {'i', 'd', '!'}),
       kStrip},
  };
  for (const TCase& c : cases)
    ExpectImage(Decode(TgaFile(c.layout, kStrip, 4, 2)), 4, 2, c.expected, c.name);

  TBytes greys = Rgba({0x000000FF, 0x323232FF, 0x323232FF, 0xC8C8C8FF,  //
                       0xFFFFFFFF, 0x070707FF, 0x070707FF, 0x070707FF});
  ExpectImage(Decode(TgaFile(Tga(3, 8, 0x00), greys, 4, 2)), 4, 2, greys, "raw grey");
  ExpectImage(Decode(TgaFile(Tga(11, 8, 0x20, 0, true), greys, 4, 2)), 4, 2, greys, "RLE grey");

  std::vector<uint8_t> indices = {0, 0, 0, 1, 2, 3, 4, 4};
  TBytes palette24, palette32;
  // Positions where A, B, C, D and E first appear in the strip, so palette entry n is the colour
  // that index n above stands for.
  for (size_t i : {0, 3, 4, 5, 6}) {
    const uint8_t* p = &kStrip[i * 4];
    palette24.insert(palette24.end(), {p[2], p[1], p[0]});
    palette32.insert(palette32.end(), {p[2], p[1], p[0], p[3]});
  }
  ExpectImage(Decode(TgaFile(Tga(1, 8, 0x20, 24), kStrip, 4, 2, indices, palette24)), 4, 2,
              Opaque(kStrip), "mapped, 24-bit palette");
  ExpectImage(Decode(TgaFile(Tga(9, 8, 0x08, 32, true), kStrip, 4, 2, indices, palette32)), 4, 2,
              kStrip, "RLE mapped, 32-bit palette, footer");
}

// ---- Hostile and broken files

// A larger noisy RGBA picture, so that cuts land inside the pixel data.
TBytes Noise(int width, int height) {
  TBytes rgba;
  uint32_t seed = 12345;
  for (int i = 0; i < width * height * 4; ++i) {
    // Unsigned overflow wraps, as the generator needs. The fixed seed gives the same picture on
    // each run, and the byte comes from higher bits because the lowest ones repeat after short
    // cycles.
    seed = seed * 1103515245 + 12345;
    rgba.push_back(uint8_t(seed >> 16));
  }
  return rgba;
}

std::vector<std::pair<std::string, TBytes>> ValidFilesOfEachFormat() {
  TBytes noise = Noise(32, 32);
  TBytes rgb;
  for (size_t i = 0; i < noise.size(); ++i)
    if (i % 4 != 3) rgb.push_back(noise[i]);
  TBytes bmpRows;
  for (int y = 31; y >= 0; --y)
    for (int x = 0; x < 32; ++x) {
      const uint8_t* p = &noise[size_t(y * 32 + x) * 4];
      bmpRows.insert(bmpRows.end(), {p[2], p[1], p[0]});
    }
  return {
      {"PNG", PngBytes(Png(32, 32, PNG_COLOR_TYPE_RGBA, 8, noise))},
      {"JPEG", JpegBytes(32, 32, 3, rgb, false)},
      {"progressive JPEG", JpegBytes(32, 32, 3, rgb, true)},
      {"BMP", BmpFile(BmpInfo(32, 32, 24, 0), bmpRows)},
      {"TGA", TgaFile(Tga(2, 32, 0x20), noise, 32, 32)},
      {"RLE TGA", TgaFile(Tga(10, 24, 0x00), noise, 32, 32)},
  };
}

TEST(DecodeImage, TruncatedFilesAreNotImages) {
  for (const auto& [name, bytes] : ValidFilesOfEachFormat()) {
    // Shows that the whole file decodes, so a refusal below is due to the cut.
    ASSERT_TRUE(Decode(bytes).has_value()) << name;
    // The last cut takes little: the 32-bit TGA of 18 + 4096 bytes loses just its last ten pixels.
    for (size_t keep : {size_t(1), size_t(10), size_t(30), bytes.size() / 2, bytes.size() - 40}) {
      TBytes cut(bytes.begin(), bytes.begin() + ptrdiff_t(keep));
      EXPECT_FALSE(Decode(cut).has_value()) << name << " cut to " << keep << " bytes";
    }
  }
  EXPECT_FALSE(DecodeImage(nullptr, 0).has_value());
}

TEST(DecodeImage, CorruptFilesNeitherCrashNorHang) {
  uint32_t seed = 99;
  for (const auto& [name, bytes] : ValidFilesOfEachFormat()) {
    for (int round = 0; round < 300; ++round) {
      TBytes broken = bytes;
      // Overwrites 1 to 4 bytes per round. The seed runs on across rounds and formats from a fixed
      // start, so running the test again repeats a failure.
      for (int flips = 0; flips < 1 + round % 4; ++flips) {
        seed = seed * 1103515245 + 12345;
        broken[(seed >> 8) % broken.size()] = uint8_t(seed >> 20);
      }
      std::optional<TRgbaImage> image = Decode(broken);
      // Either outcome is accepted, since a changed pixel byte can leave a valid file. What does
      // decode must hold exactly 4 bytes for each pixel of its size.
      if (image) {
        EXPECT_EQ(image->pixels.size(), size_t(image->width) * size_t(image->height) * 4) << name;
      }
    }
  }
}

// The JPEG file with its frame header's size replaced.
TBytes JpegAnnouncing(uint16_t width, uint16_t height) {
  TBytes bytes = JpegBytes(16, 16, 3, QuadrantSamples(kColours, 3), false);
  TBytes sof0 = {0xFF, 0xC0};
  auto at = std::search(bytes.begin(), bytes.end(), sof0.begin(), sof0.end()) - bytes.begin();
  // After the 2-byte marker, 2 length bytes and 1 precision byte come height, then width, each
  // high byte first: 20000 is 0x4E, 0x20. The scan data stays that of 16 x 16 pixels.
  bytes[size_t(at) + 5] = uint8_t(height >> 8);
  bytes[size_t(at) + 6] = uint8_t(height);
  bytes[size_t(at) + 7] = uint8_t(width >> 8);
  bytes[size_t(at) + 8] = uint8_t(width);
  return bytes;
}

// A complete RLE TGA of one colour: whole-file checks cannot be what refuses it. (The BMPs
// below are RLE too, ending at once with an end-of-bitmap code.)
TBytes RleTgaOfOneColour(uint16_t width, uint16_t height) {
  TBytes out = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PutU16(out, width);
  PutU16(out, height);
  out.insert(out.end(), {24, 0x20});
  // 20000 pixels take 156 full packets of 128 and one of 32, whose first byte is 0x9F.
  for (uint64_t left = uint64_t(width) * height; left > 0; left -= std::min<uint64_t>(left, 128))
    out.insert(out.end(), {uint8_t(0x80 | (std::min<uint64_t>(left, 128) - 1)), 1, 2, 3});
  return out;
}

TEST(DecodeImage, RefusesImagesOverTheBudgetBeforeAllocatingThem) {
  // The cases exceed different limits: the 20000 x 1 TGA needs just 80,000 bytes, so its side is
  // too long, while 9000 x 9000 has allowed sides but too many pixels.
  std::vector<std::pair<std::string, TBytes>> cases = {
      {"PNG 100000 x 100000", PngHeaderOnly(100000, 100000)},
      {"PNG 16385 wide", PngHeaderOnly(16385, 1)},
      {"PNG 10000 x 10000 (400 MB)", PngHeaderOnly(10000, 10000)},
      {"JPEG 20000 x 20000", JpegAnnouncing(20000, 20000)},
      {"JPEG 16000 x 16000 (1 GB)", JpegAnnouncing(16000, 16000)},
      {"BMP 20000 x 20000", BmpFile(BmpInfo(20000, 20000, 8, 1), {0, 1})},
      {"BMP 16384 x 16384 (1 GB)", BmpFile(BmpInfo(16384, 16384, 8, 1), {0, 1})},
      {"TGA 20000 x 1", RleTgaOfOneColour(20000, 1)},
      {"TGA 9000 x 9000 (324 MB)", RleTgaOfOneColour(9000, 9000)},
  };
  for (const auto& [name, bytes] : cases) {
    // The files are built before the probe is armed: the 9000 x 9000 TGA alone is about 2.5 MB,
    // more than the 1 MiB allowed below. The probe is off again before the checks, which may
    // allocate themselves.
    largestRequest = 0;
    probing = true;
    std::optional<TRgbaImage> image = Decode(bytes);
    probing = false;
    EXPECT_FALSE(image.has_value()) << name;
    EXPECT_LT(largestRequest.load(), size_t(1) << 20) << name;
  }
  // The side limit itself is allowed.
  EXPECT_TRUE(Decode(RleTgaOfOneColour(16384, 1)).has_value());
  // Puts the longest side in the height, where the TGA has it in the width.
  EXPECT_TRUE(Decode(PngBytes(Png(1, 16384, PNG_COLOR_TYPE_GRAY, 8, TBytes(16384, 0)))));
}
}  // namespace
