/*
 * Checks how OpenRaster drawings are read from and written to zip archives. For the reader, small
 * archives are built in memory with libzip, some then altered in their raw bytes, and passed to
 * ReadOra; the tests look at the layers and notes it returns or at the text of the EDrawingError
 * it throws. For the writer, node trees go through WriteOra, and the result is read back with
 * ReadOra, unpacked by entry with libzip, or compared at fixed byte offsets.
 */
#include "codecs/ora.h"

#include <zip.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "codecs/decode.h"
#include "codecs/png_writer.h"
#include "errors/errors.h"
#include "gtest/gtest.h"
#include "tests/support/scratch.h"

namespace {
using TFiles = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// A zip of files, built with libzip as any other writer would; deflated unless stored.
std::string Zip(const TFiles& files, bool stored = false) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  // The archive takes over one reference to the source and drops it in zip_close; this extra one
  // keeps the written bytes alive for reading until zip_source_free.
  zip_source_keep(buffer);
  for (const auto& [name, bytes] : files) {
    // The last argument 0 leaves the bytes with the caller. libzip reads them only in zip_close,
    // so files must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    zip_int64_t index = zip_file_add(zip, name.c_str(), source, 0);
    zip_set_file_compression(zip, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  EXPECT_EQ(zip_close(zip), 0);
  zip_stat_t stat;
  zip_source_stat(buffer, &stat);
  std::string out(stat.size, '\0');
  zip_source_open(buffer);
  zip_source_read(buffer, out.data(), out.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return out;
}

// The unpacked bytes of entry name in the archive bytes; empty when there is none.
std::string Entry(const std::vector<uint8_t>& archive, const std::string& name) {
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, nullptr);
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, nullptr);
  std::string out;
  zip_file_t* file = zip ? zip_fopen(zip, name.c_str(), 0) : nullptr;
  if (file) {
    char chunk[4096];
    // zip_fread gives 0 at the end and -1 on an error, and both end the loop; an entry that fails
    // halfway yields the bytes unpacked so far.
    for (zip_int64_t got; (got = zip_fread(file, chunk, sizeof chunk)) > 0;) out.append(chunk, got);
    zip_fclose(file);
  }
  // An opened archive owns the source and frees it with itself; after a failed open the source is
  // still the caller's to free.
  zip ? zip_discard(zip) : zip_source_free(source);
  return out;
}

// rgba is appended once per pixel, so it must hold four bytes for pixels to match the size: 2 x 2
// gives 16 bytes.
TRgbaImage Filled(int32_t width, int32_t height, std::vector<uint8_t> rgba) {
  TRgbaImage image{width, height, {}};
  for (int32_t i = 0; i < width * height; ++i)
    image.pixels.insert(image.pixels.end(), rgba.begin(), rgba.end());
  return image;
}

std::string Png(const TRgbaImage& image) {
  std::vector<uint8_t> bytes = EncodePng(image);
  return std::string(bytes.begin(), bytes.end());
}

const std::string kRedPng = Png(Filled(2, 2, {255, 0, 0, 255}));

std::string StackXml(const std::string& inner, const std::string& canvas = "w=\"64\" h=\"64\"") {
  return "<?xml version='1.0' encoding='UTF-8'?><image " + canvas + "><stack>" + inner +
         "</stack></image>";
}

// A drawing of one stack.xml and a red layer data/a.png.
std::string Drawing(const std::string& stack) {
  // Zip deflates all three entries here, the mimetype too, so such a drawing reads with a note
  // about its compressed mimetype.
  return Zip({{"mimetype", "image/openraster"}, {"stack.xml", stack}, {"data/a.png", kRedPng}});
}

TOraDrawing Read(const std::string& bytes, const TOraLimits& limits = {}) {
  return ReadOra(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), limits);
}

// The reason ReadOra gives, or "(read)" when it reads the drawing.
std::string Refusal(const std::string& bytes, const TOraLimits& limits = {}) {
  // Only EDrawingError is turned into text; another exception escapes and fails the test. The text
  // for success contains none of the expected reasons, so a drawing that is wrongly accepted fails
  // its case.
  try {
    Read(bytes, limits);
  } catch (const EDrawingError& e) {
    return e.what();
  }
  return "(read)";
}

std::string Nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) open += "<stack name=\"g\">", close += "</stack>";
  return open + "<layer name=\"a\" src=\"data/a.png\"/>" + close;
}

// Pixels that do not compress, so that a small image makes an entry of known size.
TRgbaImage Noise(int32_t width, int32_t height) {
  TRgbaImage image{width, height, {}};
  // A linear congruential generator with a fixed start gives the same pixels on each run. It wraps
  // modulo 2^32, and the top byte is used because the low bits repeat after short periods.
  uint32_t state = 12345;
  for (int32_t i = 0; i < width * height * 4; ++i) {
    state = state * 1664525 + 1013904223;
    image.pixels.push_back(uint8_t(state >> 24));
  }
  return image;
}

// The archive with every declared unpacked size of entry name (central directory and local
// header) replaced by size, as a hostile writer could: the data itself still unpacks to more.
std::string WithDeclaredSize(std::string archive, const std::string& name, uint32_t size) {
  for (const char* signature : {"PK\x01\x02", "PK\x03\x04"}) {
    // In a central directory header the name starts at byte 46 and the unpacked size at byte 24;
    // in a local header they are at 30 and 22. The third signature byte, 1 or 3, tells them apart.
    size_t name_at = signature[2] == 1 ? 46 : 30, size_at = signature[2] == 1 ? 24 : 22;
    // A signature counts only if the name follows at its place. The comparison covers name.size()
    // bytes, so a longer name with the same beginning matches too. The size goes in low byte
    // first: 100 becomes 64 00 00 00 in hexadecimal.
    for (size_t at = archive.find(signature); at != std::string::npos;
         at = archive.find(signature, at + 4))
      if (archive.compare(at + name_at, name.size(), name) == 0)
        for (int i = 0; i < 4; ++i) archive[at + size_at + i] = char(size >> (8 * i) & 0xff);
  }
  return archive;
}

// The archive with entry from renamed to to (of the same length) in its central directory and
// local header, as a writer that keeps two entries of one name would leave it.
std::string Renamed(std::string archive, const std::string& from, const std::string& to) {
  // libzip refuses to add a second entry under an existing name, so the duplicate is made
  // afterwards in the bytes. A different length would make the name lengths and offsets stored in
  // the headers wrong.
  for (const char* signature : {"PK\x01\x02", "PK\x03\x04"}) {
    size_t name_at = signature[2] == 1 ? 46 : 30;
    for (size_t at = archive.find(signature); at != std::string::npos;
         at = archive.find(signature, at + 4))
      if (archive.compare(at + name_at, from.size(), from) == 0)
        archive.replace(at + name_at, to.size(), to);
  }
  return archive;
}

// A PNG whose header declares width x height but whose data is cut off: decoding it fails, so
// a refusal for its size shows that the size was checked first.
std::string HeaderOnly(int32_t width, int32_t height) {
  // The first 33 bytes are the 8-byte signature and the whole IHDR chunk: 4 for its length, 4 for
  // its type, 13 of data and 4 of CRC. The declared size is thus readable with a valid checksum.
  return Png(Filled(width, height, {0, 0, 0, 0})).substr(0, 33) + "cut off here";
}

// Many layers naming one image.
std::string Layers(int count, const std::string& src = "data/a.png") {
  std::string layers;
  for (int i = 0; i < count; ++i) layers += "<layer name=\"a\" src=\"" + src + "\"/>";
  return layers;
}

struct THostile {
  const char* what;
  std::string bytes;
  const char* reason;  // a part of the message
  TOraLimits limits = {};
};

TEST(Ora, RefusesHostileDrawingsWithTheReason) {
  std::string layer = "<layer name=\"a\" src=\"data/a.png\"/>";
  std::string big = Png(Noise(16, 16));  // about 1 KiB
  // Sums behind the pixel limits: a 100 x 100 image takes 40,000 bytes, so four layers of it pass
  // 100,000 at the third. A 480 x 480 one takes 921,600, so 1 GiB is passed at layer 1166 of 1200.
  // The 300-byte group name passes 800 only if counted for each of its three layers, as 900;
  // counted once, it would stay below even with three 16-byte images.
  std::vector<THostile> cases = {
      {"not a zip", "GIF89a not a zip at all", "not an OpenRaster file"},
      {"empty", "", "not an OpenRaster file"},
      {"no stack.xml", Zip({{"mimetype", "image/openraster"}}), "(no stack.xml)"},
      {"other mimetype", Zip({{"mimetype", "application/zip"}, {"stack.xml", StackXml(layer)}}),
       "its mimetype is not image/openraster"},
      {"stack.xml not XML", Drawing("<image w=\"1\" h=\"1\"><stack>"), "stack.xml is not XML"},
      {"no image", Drawing("<picture/>"), "no <image>"},
      {"no stack", Drawing("<image w=\"8\" h=\"8\"/>"), "no <stack>"},
      {"no width", Drawing(StackXml(layer, "h=\"8\"")), "no canvas width"},
      {"zero height", Drawing(StackXml(layer, "w=\"8\" h=\"0\"")), "between 1 and 16384"},
      {"huge width", Drawing(StackXml(layer, "w=\"16385\" h=\"8\"")), "between 1 and 16384"},
      {"width overflows", Drawing(StackXml(layer, "w=\"99999999999999999999\" h=\"8\"")),
       "not a whole number"},
      {"width not whole", Drawing(StackXml(layer, "w=\"8.5\" h=\"8\"")), "not a whole number"},
      {"no src", Drawing(StackXml("<layer name=\"a\"/>")), "layer \"a\" names no image"},
      {"src missing", Drawing(StackXml("<layer name=\"a\" src=\"data/b.png\"/>")),
       "data/b.png is not in the archive"},
      {"src parent", Drawing(StackXml("<layer name=\"a\" src=\"../a.png\"/>")),
       "outside the archive"},
      {"src inner parent", Drawing(StackXml("<layer name=\"a\" src=\"data/../../a.png\"/>")),
       "outside the archive"},
      {"src backslash parent", Drawing(StackXml("<layer name=\"a\" src=\"data\\..\\a.png\"/>")),
       "outside the archive"},
      {"src absolute", Drawing(StackXml("<layer name=\"a\" src=\"/data/a.png\"/>")),
       "outside the archive"},
      {"src drive", Drawing(StackXml("<layer name=\"a\" src=\"C:/data/a.png\"/>")),
       "outside the archive"},
      {"src not a PNG", Drawing(StackXml("<layer name=\"a\" src=\"stack.xml\"/>")),
       "layer \"a\": its image stack.xml is not a PNG"},
      {"bad x", Drawing(StackXml("<layer name=\"a\" src=\"data/a.png\" x=\"left\"/>")),
       "layer \"a\": its x offset \"left\" is not a number"},
      {"groups too deep", Drawing(StackXml(Nested(17))), "nested deeper than 16"},
      {"too many layers",
       Drawing(StackXml(layer + layer + layer + layer)),
       "more than 3 layers and groups",
       {.nodes = 3}},
      {"too many entries", Drawing(StackXml(layer)), "more than 2 entries", {.entries = 2}},
      {"declared sizes too large",
       Zip({{"stack.xml", StackXml(layer)}, {"data/a.png", big}, {"data/b.png", big}}),
       "would unpack to more than",
       {.unpackedbytes = big.size()}},
      // Each entry is small, but one layer image named over and over unpacks again each time.
      {"one image named by many layers",
       Zip({{"stack.xml", StackXml(layer + layer + layer + layer)}, {"data/a.png", big}}),
       "would unpack to more than",
       {.unpackedbytes = 3 * big.size() + 1000}},
      {"declared size lies",
       WithDeclaredSize(Zip({{"stack.xml", StackXml(layer)}, {"data/a.png", big}}), "data/a.png",
                        100),
       "data/a.png"},
      {"too many pixels kept",
       Drawing(StackXml(layer + layer)),
       "more than 20 bytes of pixels",
       {.pixelbytes = 20}},
      {"declared size over the limit, checked before decoding",
       Zip({{"stack.xml", StackXml(layer)}, {"data/a.png", HeaderOnly(100, 100)}}),
       "more than 1000 bytes of pixels",
       {.pixelbytes = 1000}},
      // A large clear image crops to nothing, but decoding it costs its full size each time.
      {"one large image named by many layers",
       Zip({{"stack.xml", StackXml(Layers(4))},
            {"data/a.png", Png(Filled(100, 100, {0, 0, 0, 0}))}}),
       "more than 100000 bytes of pixels",
       {.pixelbytes = 100000}},
      {"a thousand layers of 480 x 480 reach 1 GiB before any is decoded",
       Zip({{"stack.xml", StackXml(Layers(1200))}, {"data/a.png", HeaderOnly(480, 480)}}),
       "more than 1 GiB of pixels and names"},
      {"two stack.xml entries",
       Renamed(Zip({{"stack.xml", StackXml(layer)},
                    {"stack.xmm", StackXml("<layer name=\"b\" src=\"data/a.png\"/>")},
                    {"data/a.png", kRedPng}}),
               "stack.xmm", "stack.xml"),
       "two entries named \"stack.xml\""},
      {"NUL in a name", Drawing(StackXml("<layer name=\"head&#0;x\" src=\"data/a.png\"/>")),
       "stack.xml holds a NUL character"},
      {"hexadecimal NUL in a name",
       Drawing(StackXml("<layer name=\"head&#x000;x\" src=\"data/a.png\"/>")),
       "stack.xml holds a NUL character"},
      {"long group name over many layers",
       Drawing(StackXml("<stack name=\"" + std::string(300, 'g') + "\">" + layer + layer + layer +
                        "</stack>")),
       "more than 800 bytes of pixels and names",
       {.pixelbytes = 800}},
  };
  // The limit for one image named by four layers is 3 * big.size() + 1000. Four unpackings alone
  // exceed it only when big.size() is over 1000, so a smaller PNG would weaken that case.
  ASSERT_GT(big.size(), 1000u);  // more than all of stack.xml
  for (const THostile& c : cases)
    EXPECT_NE(Refusal(c.bytes, c.limits).find(c.reason), std::string::npos)
        << c.what << ": " << Refusal(c.bytes, c.limits);
}

// Paint programs differ in how they write the mimetype entry; stack.xml decides, with a note.
TEST(Ora, AMissingOrCompressedMimetypeIsReadWithANote) {
  const std::string stack = StackXml("<layer name=\"a\" src=\"data/a.png\"/>");
  struct TCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> notes;
  } cases[] = {
      {"stored",
       Zip({{"mimetype", "image/openraster"}, {"stack.xml", stack}, {"data/a.png", kRedPng}}, true),
       {}},
      {"missing",
       Zip({{"stack.xml", stack}, {"data/a.png", kRedPng}}),
       {"The drawing has no mimetype entry; it was read as its stack.xml is sound."}},
      {"compressed",
       Drawing(stack),
       {"The drawing's mimetype entry is compressed, not stored; it was read as its stack.xml is "
        "sound."}},
  };
  for (const TCase& c : cases) {
    TOraDrawing drawing = Read(c.bytes);
    // The notes are compared as a whole, so the stored case also shows that such a drawing yields
    // no note.
    EXPECT_EQ(drawing.notes, c.notes) << c.what;
    EXPECT_EQ(drawing.layers.size(), 1u) << c.what;
  }
}

TEST(Ora, ReadsOddButHarmlessAttributes) {
  // The test passes only if the images of hidden layers are left alone: a visible layer with these
  // bytes would be refused as not a PNG.
  std::string junk = "not a png";
  TOraDrawing drawing = Read(Zip({
      // No mimetype: stack.xml decides.
      {"stack.xml",
       StackXml("<layer name=\"top\" src=\"data/a.png\" x=\"1e300\" y=\"-5.6\" opacity=\"2\"/>"
                "<stack name=\"g\" opacity=\"0.5\" x=\"10\" y=\"20\" composite-op=\"svg:multiply\">"
                "  <layer name=\"in\" src=\"data/a.png\" x=\"1\" y=\"2\" opacity=\"-1\"/>"
                "  <stack name=\"off\" visibility=\"hidden\">"
                "    <layer name=\"hidden by group\" src=\"data/junk.png\"/>"
                "  </stack>"
                "</stack>"
                "<layer name=\"hidden\" src=\"data/junk.png\" visibility=\"hidden\" "
                "opacity=\"nonsense\"/>")},
      {"data/a.png", kRedPng},
      {"data/junk.png", junk},
  }));
  // Layers come back bottom first, the reverse of their order in stack.xml, and groups become
  // lists of names on each layer. The assertion stops the test before the indexing below could run
  // past the end.
  ASSERT_EQ(drawing.layers.size(), 4u);
  const TOraLayer& hidden = drawing.layers[0];
  EXPECT_EQ(hidden.name, "hidden");
  EXPECT_FALSE(hidden.visible);
  EXPECT_EQ(hidden.image.width, 0);  // never decoded: its image is not a PNG
  EXPECT_EQ(hidden.opacity, 1);
  const TOraLayer& byGroup = drawing.layers[1];
  EXPECT_EQ(byGroup.groups, (std::vector<std::string>{"g", "off"}));
  EXPECT_FALSE(byGroup.visible);
  const TOraLayer& in = drawing.layers[2];
  EXPECT_EQ(in.groups, std::vector<std::string>{"g"});
  // An opacity of -1 is clamped to 0; unclamped, the group's 0.5 would make it -0.5.
  EXPECT_EQ(in.opacity, 0);
  // Offsets add up through the groups: 10 + 1 and 20 + 2.
  EXPECT_EQ(in.x, 11);
  EXPECT_EQ(in.y, 22);
  // The operator stands on the group; the layer inside names none and takes it over.
  EXPECT_EQ(in.compositeop, "svg:multiply");
  EXPECT_TRUE(in.visible);
  const TOraLayer& top = drawing.layers[3];
  EXPECT_EQ(top.opacity, 1);
  EXPECT_EQ(top.x, 1 << 30);  // far outside, kept
  // -5.6 goes to -6, where a plain conversion to an integer would cut it to -5.
  EXPECT_EQ(top.y, -6);
  EXPECT_EQ(top.compositeop, "svg:src-over");
  EXPECT_EQ(top.image.width, 2);
}

// Paints scattered pixels in the box from (left, top) to (right, bottom), both included, leaving
// out those whose x + y is 1 modulo 3. The two corners are painted regardless, so the visible
// pixels span exactly that box: in the box 0, 0, 4, 6 the corner (4, 6) has the sum 10 and would
// otherwise be dropped.
TRgbaImage Sprinkled(int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
                     int32_t bottom) {
  TRgbaImage image = Filled(width, height, {9, 9, 9, 0});  // colour where alpha is 0
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x)
      if ((x + y) % 3 != 1 || (x == left && y == top) || (x == right && y == bottom)) {
        uint8_t* p = &image.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        p[0] = uint8_t(x * 20), p[1] = uint8_t(y * 30), p[2] = 200, p[3] = uint8_t(60 + x + y);
      }
  return image;
}

// image's pixels from (left, top), width x height, with alpha-0 pixels as (0, 0, 0, 0).
std::vector<uint8_t> Crop(const TRgbaImage& image, int32_t left, int32_t top, int32_t width,
                          int32_t height) {
  // The rectangle must lie within image, as the index is not checked. The 9, 9, 9 ground of
  // Sprinkled becomes the zeros expected from the reader.
  std::vector<uint8_t> out;
  for (int32_t y = top; y < top + height; ++y)
    for (int32_t x = left; x < left + width; ++x) {
      const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
      if (p[3] == 0)
        out.insert(out.end(), {0, 0, 0, 0});
      else
        out.insert(out.end(), p, p + 4);
    }
  return out;
}

TEST(Ora, WrittenDrawingReadsBack) {
  TRgbaImage head = Sprinkled(12, 10, 3, 2, 8, 6);
  TRgbaImage torso = Sprinkled(5, 7, 0, 0, 4, 6);
  // After the name come the flags for group, visible and edit-locked, then opacity, x, y, the
  // image and the children. This is the only locked node here.
  TOraNode skeleton{"skeleton", false, true, true, 1, 0, 0, Filled(64, 64, {0, 0, 255, 255}), {}};
  TOraNode cell1{"cell 1", true, true, false, 0.5, 0, 0, {}, {}};
  // The name is UTF-8 with an accented e. The letters a and d are escaped too, as they are
  // hexadecimal digits and would otherwise extend the escape before them.
  cell1.children = {{"h\xc3\xa9\x61\x64", false, true, false, 0.25, -4, 30, head, {}},
                    {"empty", false, true, false, 1, 7, 7, {}, {}}};
  TOraNode cell0{"cell 0", true, false, false, 1, 0, 0, {}, {}};
  cell0.children = {{"torso", false, true, false, 1, 50, 60, torso, {}}};
  // Nodes are given top first, so reading back bottom first puts torso at 0 and skeleton at 3.
  std::vector<uint8_t> bytes = WriteOra(64, 80, {skeleton, cell1, cell0});

  TOraDrawing drawing = ReadOra(bytes.data(), bytes.size());
  EXPECT_EQ(drawing.width, 64);
  EXPECT_EQ(drawing.height, 80);
  ASSERT_EQ(drawing.layers.size(), 4u);
  const TOraLayer& readTorso = drawing.layers[0];
  EXPECT_EQ(readTorso.name, "torso");
  EXPECT_EQ(readTorso.groups, std::vector<std::string>{"cell 0"});
  EXPECT_FALSE(readTorso.visible);
  const TOraLayer& readEmpty = drawing.layers[1];
  EXPECT_EQ(readEmpty.name, "empty");
  EXPECT_EQ(readEmpty.image.width, 0);
  const TOraLayer& readHead = drawing.layers[2];
  EXPECT_EQ(readHead.name, "h\xc3\xa9\x61\x64");
  EXPECT_EQ(readHead.groups, std::vector<std::string>{"cell 1"});
  EXPECT_TRUE(readHead.visible);
  // The group's opacity is multiplied in: 0.25 * 0.5.
  EXPECT_DOUBLE_EQ(readHead.opacity, 0.125);
  // The image comes back cropped to the box of its visible pixels, and the offset moves by the
  // box's corner so that the art stays in place: x is -1 and y is 32.
  EXPECT_EQ(readHead.x, -4 + 3);
  EXPECT_EQ(readHead.y, 30 + 2);
  ASSERT_EQ(readHead.image.width, 6);
  ASSERT_EQ(readHead.image.height, 5);
  EXPECT_EQ(readHead.image.pixels, Crop(head, 3, 2, 6, 5));
  const TOraLayer& readSkeleton = drawing.layers[3];
  EXPECT_EQ(readSkeleton.name, "skeleton");
  EXPECT_TRUE(readSkeleton.groups.empty());
  EXPECT_EQ(readSkeleton.image.pixels, skeleton.image.pixels);
  EXPECT_NE(Entry(bytes, "stack.xml").find("edit-locked=\"true\""), std::string::npos);
  // MyPaint keeps the canvas only with its frame on; otherwise it saves the box of the art.
  EXPECT_NE(Entry(bytes, "stack.xml").find("mypaint:frame-active=\"true\""), std::string::npos);

  // Both the file and the bytes from memory read the same.
  TScratchDir scratch;
  std::string path = scratch.Write("drawing.ora", bytes);
  EXPECT_EQ(ReadOraFile(path).layers[2].image.pixels, readHead.image.pixels);
}

TEST(Ora, WrittenFileStartsWithItsStoredMimetype) {
  std::vector<uint8_t> bytes = WriteOra(
      600, 300, {{"a", false, true, false, 1, 0, 0, Filled(600, 300, {10, 20, 30, 255}), {}}});
  // The local header of 30 bytes, the name of 8 and the content of 16 make 54.
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "PK\x03\x04");
  EXPECT_EQ(bytes[8] | bytes[9] << 8, 0);    // stored
  EXPECT_EQ(bytes[26] | bytes[27] << 8, 8);  // name length
  EXPECT_EQ(bytes[28] | bytes[29] << 8, 0);  // no extra field
  // Only a first entry that is stored and has no extra field puts the content at byte 38, where a
  // program can recognise the format without unpacking.
  EXPECT_EQ(std::string(bytes.begin() + 30, bytes.begin() + 54), "mimetypeimage/openraster");

  std::string thumbnail = Entry(bytes, "Thumbnails/thumbnail.png");
  std::optional<TRgbaImage> small =
      DecodePng(reinterpret_cast<const uint8_t*>(thumbnail.data()), thumbnail.size());
  ASSERT_TRUE(small);
  // 600 x 300 is scaled to 256 on its longer side: 300 * 256 / 600 = 128.
  EXPECT_EQ(small->width, 256);
  EXPECT_EQ(small->height, 128);
  EXPECT_EQ(small->pixels, Filled(256, 128, {10, 20, 30, 255}).pixels);
}

TEST(Ora, MergedImageFadesAGroupAsAWhole) {
  // Two opaque layers overlapping in one half-opaque group: the overlap shows only the top
  // layer at half opacity, as the group is composited on its own first.
  TOraNode group{"g", true, true, false, 0.5, 0, 0, {}, {}};
  // top covers pixels 1 and 2, bottom pixels 0 and 1, so they overlap at pixel 1. Fading each
  // layer on its own would let red show through there and raise the alpha to about 191.
  group.children = {{"top", false, true, false, 1, 1, 0, Filled(2, 1, {0, 255, 0, 255}), {}},
                    {"bottom", false, true, false, 1, 0, 0, Filled(2, 1, {255, 0, 0, 255}), {}}};
  // It lies above the group and covers the whole canvas, so blue in the result would mean that a
  // hidden node was drawn.
  TOraNode hidden{"hidden", false, false, false, 1, 0, 0, Filled(3, 1, {0, 0, 255, 255}), {}};
  std::vector<uint8_t> bytes = WriteOra(3, 1, {hidden, group});
  std::string merged = Entry(bytes, "mergedimage.png");
  std::optional<TRgbaImage> image =
      DecodePng(reinterpret_cast<const uint8_t*>(merged.data()), merged.size());
  ASSERT_TRUE(image);
  // Half of 255 is 127.5, rounded up to 128; the colours are not premultiplied and stay at 255.
  EXPECT_EQ(image->pixels, (std::vector<uint8_t>{255, 0, 0, 128, 0, 255, 0, 128, 0, 255, 0, 128}));
}

TEST(Ora, FileThatCannotBeReadGivesTheSystemsReason) {
  TScratchDir scratch;
  // Both pairs deduce to std::string and const char*, as a braced list in a range-for needs one
  // type.
  for (auto [path, reason] : {std::pair{scratch.path + "/missing.ora", "No such file"},
                              std::pair{scratch.path, "Is a directory"}}) {
    try {
      ReadOraFile(path);
      ADD_FAILURE() << path;
    } catch (const EDrawingError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
}
}  // namespace
