// Writing OpenRaster drawings: the archive is built in memory with libzip, stack.xml with
// pugixml, and every picture with EncodePng. The merged image and thumbnail are there for
// file browsers and programs that show only a flat picture.
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <pugixml.hpp>
#include <sstream>

#include "codecs/ora.h"
#include "codecs/png_writer.h"

namespace {
constexpr int32_t kThumbnailSide = 256;  // pixels, the longer side at most

// Negative sides are refused before the casts to size_t, which would turn them into huge values.
// An image with a side of 0 passes if it has no pixels.
void CheckImage(const TRgbaImage& image, const std::string& name) {
  if (image.width < 0 || image.height < 0 ||
      image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
    throw EWriteError("the image of layer \"" + name + "\" does not hold its pixels");
}

// to_chars gives the shortest text that reads back as the same value and ignores the locale, so
// 0.5 is "0.5" even where a comma is the decimal sign.
std::string Number(double value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : "1";
}

// Straight-alpha "over" of image, at (x, y) and faded by opacity, onto canvas.
void DrawOver(TRgbaImage& canvas, const TRgbaImage& image, int32_t x, int32_t y, double opacity) {
  // The loops cover just the overlap of image and canvas, in 64 bits so that x plus the width
  // cannot overflow. An image 50 wide at x = -20 on a canvas 100 wide fills columns 0 to 29 from
  // its own columns 20 to 49.
  int64_t left = std::max<int64_t>(0, x), top = std::max<int64_t>(0, y);
  int64_t right = std::min<int64_t>(canvas.width, int64_t(x) + image.width);
  int64_t bottom = std::min<int64_t>(canvas.height, int64_t(y) + image.height);
  for (int64_t row = top; row < bottom; ++row)
    for (int64_t column = left; column < right; ++column) {
      const uint8_t* from =
          image.pixels.data() + (size_t(row - y) * size_t(image.width) + size_t(column - x)) * 4;
      uint8_t* to =
          canvas.pixels.data() + (size_t(row) * size_t(canvas.width) + size_t(column)) * 4;
      if (from[3] == 0) continue;  // most of a layer, usually
      if (from[3] == 255 && opacity >= 1) {
        std::copy(from, from + 4, to);
        continue;
      }
      // Colours are weighted by their alpha and divided by the resulting alpha, as pixels are not
      // premultiplied. An opaque 200 at opacity 0.5 over an opaque 100 has sa = 0.5, da = 1 and a
      // = 1, which gives 150.
      double sa = from[3] / 255.0 * opacity, da = to[3] / 255.0;
      double a = sa + da * (1 - sa);
      // With opacity 0 over a transparent pixel a is 0, and the division below would have no
      // result.
      if (a <= 0) continue;
      for (int c = 0; c < 3; ++c)
        to[c] = uint8_t(std::lround((from[c] * sa + to[c] * da * (1 - sa)) / a));
      to[3] = uint8_t(std::lround(a * 255));
    }
}

TRgbaImage Blank(int32_t width, int32_t height) {
  TRgbaImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * size_t(height) * 4, 0);
  return image;
}

// The visible nodes composited bottom first; a group is composited on its own first, so that
// its opacity fades it as a whole.
void Composite(TRgbaImage& canvas, const std::vector<TOraNode>& top) {
  // Nodes are listed top first, so the walk runs backwards. A hidden group is skipped with all its
  // children, whatever their own visibility.
  for (auto node = top.rbegin(); node != top.rend(); ++node) {
    if (!node->visible) continue;
    if (!node->group) {
      DrawOver(canvas, node->image, node->x, node->y, std::clamp(node->opacity, 0.0, 1.0));
      continue;
    }
    // The group's canvas is as large as the whole one because children's x and y count from the
    // canvas corner, not from the group; hence it is drawn at 0, 0. Two opaque layers that overlap
    // in a group at opacity 0.5 cover the backdrop by 0.5 there, where fading each alone would
    // cover 0.75. Each open nesting level holds one more full canvas in memory.
    TRgbaImage group = Blank(canvas.width, canvas.height);
    Composite(group, node->children);
    DrawOver(canvas, group, 0, 0, std::clamp(node->opacity, 0.0, 1.0));
  }
}

// image reduced by area averaging (weighted by alpha) so that its longer side is at most
// kThumbnailSide.
TRgbaImage Thumbnail(const TRgbaImage& image) {
  int32_t longer = std::max(image.width, image.height);
  if (longer <= kThumbnailSide) return image;
  // The product is taken in 64 bits, and a side is at least 1: 1000 x 500 becomes 256 x 128, while
  // 10000 x 10 would get a height of 0 and is given 1.
  int32_t width = std::max<int32_t>(1, int32_t(int64_t(image.width) * kThumbnailSide / longer));
  int32_t height = std::max<int32_t>(1, int32_t(int64_t(image.height) * kThumbnailSide / longer));
  TRgbaImage thumbnail = Blank(width, height);
  for (int32_t ty = 0; ty < height; ++ty)
    for (int32_t tx = 0; tx < width; ++tx) {
      // One box ends where the next begins, so each source pixel counts once: for a width of 1000
      // cut to 256, the first boxes are columns 0 to 2 and 3 to 6. No box is empty, since neither
      // side grows, so count is at least 1.
      int64_t x0 = int64_t(tx) * image.width / width, x1 = int64_t(tx + 1) * image.width / width;
      int64_t y0 = int64_t(ty) * image.height / height;
      int64_t y1 = int64_t(ty + 1) * image.height / height;
      uint64_t sum[4] = {0, 0, 0, 0}, count = uint64_t((x1 - x0) * (y1 - y0));
      for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) {
          const uint8_t* p =
              image.pixels.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
          // Weighting by alpha keeps the colour of transparent pixels out: an opaque red beside a
          // transparent pixel averages to full red with alpha 128, not to a darker red.
          for (int c = 0; c < 3; ++c) sum[c] += uint64_t(p[c]) * p[3];
          sum[3] += p[3];
        }
      uint8_t* to = thumbnail.pixels.data() + (size_t(ty) * size_t(width) + size_t(tx)) * 4;
      if (sum[3] == 0) continue;
      for (int c = 0; c < 3; ++c) to[c] = uint8_t((sum[c] + sum[3] / 2) / sum[3]);
      to[3] = uint8_t((sum[3] + count / 2) / count);
    }
  return thumbnail;
}

struct TEntry {
  std::string name;
  std::vector<uint8_t> bytes;
  bool stored = true;  // PNGs are compressed already
};

// Writes nodes in their given order, top first, and appends one PNG per layer to entries. Groups
// get no x or y, as the layers' offsets already count from the canvas corner and a group offset
// would be added to them.
void AddNodes(pugi::xml_node stack, const std::vector<TOraNode>& nodes,
              std::deque<TEntry>& entries) {
  for (const TOraNode& node : nodes) {
    pugi::xml_node element = stack.append_child(node.group ? "stack" : "layer");
    element.append_attribute("name") = node.name.c_str();
    element.append_attribute("visibility") = node.visible ? "visible" : "hidden";
    element.append_attribute("opacity") = Number(std::clamp(node.opacity, 0.0, 1.0)).c_str();
    element.append_attribute("composite-op") = "svg:src-over";
    if (node.locked) element.append_attribute("edit-locked") = "true";
    if (node.group) {
      AddNodes(element, node.children, entries);
      continue;
    }
    // The number is the count of PNGs so far, groups included in none of it, so paths are unique
    // even when layers share a name: data/layer0.png, data/layer1.png and so on.
    std::string src = "data/layer" + std::to_string(entries.size()) + ".png";
    element.append_attribute("src") = src.c_str();
    element.append_attribute("x") = std::to_string(node.x).c_str();
    element.append_attribute("y") = std::to_string(node.y).c_str();
    // PNG has no empty image: an empty layer is one transparent pixel.
    if (node.image.width == 0 || node.image.height == 0)
      entries.push_back({src, EncodePng(Blank(1, 1))});
    else
      entries.push_back({src, EncodePng(node.image)});
  }
}

// Has to run before Composite and EncodePng get the images, as DrawOver indexes pixels by width
// and height without checking. The image of a group node is ignored.
void CheckImages(const std::vector<TOraNode>& nodes) {
  for (const TOraNode& node : nodes) {
    if (!node.group) CheckImage(node.image, node.name);
    CheckImages(node.children);
  }
}

[[noreturn]] void Fail(zip_error_t* error) {
  throw EWriteError(std::string("cannot build the drawing's archive (") +
                    zip_error_strerror(error) + ")");
}

std::vector<uint8_t> Zip(const std::deque<TEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) Fail(&error);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!zip) {
    zip_source_free(buffer);
    Fail(&error);
  }
  // This second reference outlives the one that zip gives up on closing or discarding, so every
  // path after this line must free buffer itself.
  zip_source_keep(buffer);  // the archive's bytes stay in it after zip_close
  for (const TEntry& entry : entries) {
    // The last argument 0 means libzip neither copies nor frees the bytes. It reads them in
    // zip_close, so entries must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
    zip_int64_t index = source ? zip_file_add(zip, entry.name.c_str(), source, 0) : -1;
    if (index < 0) {
      // zip owns source only once zip_file_add has succeeded.
      if (source) zip_source_free(source);
    } else {
      // The same bytes for the same drawing: a fixed date (1980-01-01).
      zip_file_set_dostime(zip, zip_uint64_t(index), 0, (0 << 9) | (1 << 5) | 1, 0);
    }
    if (index < 0 || zip_set_file_compression(zip, zip_uint64_t(index),
                                              entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0)) {
      zip_error_t* failure = zip_get_error(zip);
      // The text belongs to zip, so it is copied before zip_discard.
      std::string reason = zip_error_strerror(failure);
      zip_discard(zip);
      zip_source_free(buffer);
      throw EWriteError("cannot build the drawing's archive (" + reason + ")");
    }
  }
  // The archive is actually built here, so errors in reading or compressing entries show up now. A
  // failed zip_close leaves zip open, and it must still be discarded.
  if (zip_close(zip) != 0) {
    std::string reason = zip_error_strerror(zip_get_error(zip));
    zip_discard(zip);
    zip_source_free(buffer);
    throw EWriteError("cannot build the drawing's archive (" + reason + ")");
  }
  std::vector<uint8_t> bytes;
  zip_stat_t stat;
  if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0) {
    zip_source_free(buffer);
    throw EWriteError("cannot build the drawing's archive");
  }
  bytes.resize(size_t(stat.size));
  zip_int64_t got = zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  if (got < 0 || uint64_t(got) != bytes.size())
    throw EWriteError("cannot build the drawing's archive");
  return bytes;
}
}  // namespace

std::vector<uint8_t> WriteOra(int32_t width, int32_t height, const std::vector<TOraNode>& top) {
  if (width < 1 || height < 1) throw EWriteError("a drawing needs a canvas of at least 1 pixel");
  CheckImages(top);
  std::deque<TEntry> entries;
  // OpenRaster wants mimetype as the first entry and uncompressed, which the default of stored
  // gives; CheckMimetype notes a compressed one on reading.
  entries.push_back({"mimetype", {}});
  std::string mimetype = "image/openraster";
  entries.back().bytes.assign(mimetype.begin(), mimetype.end());
  // Holds second place for stack.xml, whose text is known only after AddNodes has named the layer
  // images; entries[1] below relies on this position.
  entries.push_back({"stack.xml", {}, false});

  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node image = document.append_child("image");
  image.append_attribute("version") = "0.0.5";
  image.append_attribute("w") = width;
  image.append_attribute("h") = height;
  // MyPaint otherwise takes the canvas for a frame that is off and saves only the box around
  // the art, which moves every layer; with its frame on it keeps the canvas as it is.
  image.append_attribute("xmlns:mypaint") = "http://mypaint.org/ns/openraster";
  image.append_attribute("mypaint:frame-active") = "true";
  // Kept apart from entries so that AddNodes numbers the images from 0.
  std::deque<TEntry> layers;
  AddNodes(image.append_child("stack"), top, layers);
  std::ostringstream xml;
  document.save(xml, "  ", pugi::format_default, pugi::encoding_utf8);
  std::string text = xml.str();
  entries[1].bytes.assign(text.begin(), text.end());
  for (TEntry& layer : layers) entries.push_back(std::move(layer));

  TRgbaImage merged = Blank(width, height);
  Composite(merged, top);
  entries.push_back({"mergedimage.png", EncodePng(merged)});
  entries.push_back({"Thumbnails/thumbnail.png", EncodePng(Thumbnail(merged))});
  return Zip(entries);
}
