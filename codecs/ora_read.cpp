// Reading OpenRaster drawings: the archive (codecs/ora_archive.h), pugixml for stack.xml,
// DecodePng for the layers. Every size the archive declares is checked before anything is unpacked,
// and the bytes actually unpacked are counted as well, since a hostile archive can declare less
// than it holds or name one huge layer image many times.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <set>

#include "codecs/decode.h"
#include "codecs/ora.h"
#include "codecs/ora_archive.h"
#include "errors/errors.h"

namespace {
const char kNormalOp[] = "svg:src-over";
// Offsets beyond this are kept (the layer lies far outside the canvas) but never overflow
// when added to a group's offset and a crop.
constexpr double kMaxOffset = double(1 << 30);

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

struct TReader {
  TOraArchive& archive;
  const TOraLimits& limits;  // the archive's
  uint64_t kept = 0;         // bytes of the layers so far: declared RGBA and names
  uint64_t nodes = 0;        // layers and groups seen
  int32_t width = 0, height = 0;
  std::vector<TOraLayer> layers;  // top first, as stack.xml lists them
  // Per layer: its image's entry, or -1 when it is hidden (never decoded), and its src.
  std::vector<std::pair<zip_int64_t, std::string>> images;
};

std::string TooManyPixels(const TReader& reader) {
  return "the layers hold more than " + SizeText(reader.limits.pixelbytes) + " of pixels and names";
}

std::string Trimmed(const char* text) {
  std::string value = text;
  size_t first = value.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
}

// A number the whole attribute holds, or false.
bool ParseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && std::isfinite(value);
}

int32_t CanvasSide(const pugi::xml_node& image, const char* attribute, const char* what) {
  pugi::xml_attribute found = image.attribute(attribute);
  if (!found) throw EDrawingError(std::string("stack.xml gives no canvas ") + what);
  std::string text = Trimmed(found.value());
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty())
    throw EDrawingError(std::string("the canvas ") + what + " " + Quoted(text) +
                        " is not a whole number");
  if (value <= 0 || value > kMaxImageSide)
    throw EDrawingError(std::string("the canvas ") + what + " " + text + " is not between 1 and " +
                        std::to_string(kMaxImageSide) + " pixels");
  return int32_t(value);
}

// The enclosing groups' state, applied to every layer inside them.
struct TContext {
  std::vector<std::string> groups;  // outermost first
  double opacity = 1;
  bool visible = true;
  std::vector<std::string> ops;  // non-normal composite ops, innermost first
  double x = 0, y = 0;
};

double Opacity(const pugi::xml_node& node) {
  double value = 1;
  if (!ParseNumber(Trimmed(node.attribute("opacity").as_string("1")), value)) return 1;
  return std::clamp(value, 0.0, 1.0);
}

double Offset(const pugi::xml_node& node, const char* attribute, const std::string& what) {
  std::string text = Trimmed(node.attribute(attribute).as_string("0"));
  double value = 0;
  if (!ParseNumber(text, value))
    throw EDrawingError(what + ": its " + attribute + " offset " + Quoted(text) +
                        " is not a number");
  return std::clamp(std::round(value), -kMaxOffset, kMaxOffset);
}

// A layer image's path inside the archive, refused when it could name anything else.
void CheckSource(const std::string& src, const std::string& what) {
  if (src.empty()) throw EDrawingError(what + " names no image (src)");
  bool outside = src.front() == '/' || src.front() == '\\' || src.find(':') != std::string::npos ||
                 src.find('\0') != std::string::npos;
  size_t start = 0;
  while (!outside && start <= src.size()) {
    size_t stop = src.find_first_of("/\\", start);
    if (stop == std::string::npos) stop = src.size();
    outside = src.compare(start, stop - start, "..") == 0;
    start = stop + 1;
  }
  if (outside) throw EDrawingError(what + ": its image " + Quoted(src) + " is outside the archive");
}

// image cropped to its pixels with alpha > 0, with the crop's corner in x, y.
TRgbaImage Cropped(const TRgbaImage& image, int32_t& x, int32_t& y) {
  int32_t left = image.width, top = image.height, right = -1, bottom = -1;
  for (int32_t row = 0; row < image.height; ++row)
    for (int32_t column = 0; column < image.width; ++column)
      if (image.pixels[(size_t(row) * size_t(image.width) + size_t(column)) * 4 + 3] > 0) {
        left = std::min(left, column), right = std::max(right, column);
        top = std::min(top, row), bottom = std::max(bottom, row);
      }
  TRgbaImage crop;
  if (right < 0) return crop;
  crop.width = right - left + 1;
  crop.height = bottom - top + 1;
  crop.pixels.resize(size_t(crop.width) * size_t(crop.height) * 4);
  for (int32_t row = 0; row < crop.height; ++row) {
    const uint8_t* from =
        image.pixels.data() + (size_t(top + row) * size_t(image.width) + size_t(left)) * 4;
    uint8_t* to = crop.pixels.data() + size_t(row) * size_t(crop.width) * 4;
    for (int32_t column = 0; column < crop.width; ++column, from += 4, to += 4)
      if (from[3] > 0) std::memcpy(to, from, 4);  // the rest stays (0, 0, 0, 0)
  }
  x += left;
  y += top;
  return crop;
}

void ReadLayer(TReader& reader, const pugi::xml_node& node, const TContext& context) {
  TOraLayer layer;
  layer.name = node.attribute("name").as_string();
  std::string what = "layer " + Quoted(layer.name);
  layer.groups = context.groups;
  layer.opacity = Opacity(node) * context.opacity;
  layer.visible =
      context.visible && std::string(node.attribute("visibility").as_string()) != "hidden";
  std::string op = Trimmed(node.attribute("composite-op").as_string(kNormalOp));
  layer.compositeop = op.empty() || op == kNormalOp ? kNormalOp : op;
  if (layer.compositeop == kNormalOp && !context.ops.empty()) layer.compositeop = context.ops[0];
  layer.x = int32_t(std::clamp(context.x + Offset(node, "x", what), -kMaxOffset, kMaxOffset));
  layer.y = int32_t(std::clamp(context.y + Offset(node, "y", what), -kMaxOffset, kMaxOffset));

  std::string src = node.attribute("src").as_string();
  CheckSource(src, what);
  zip_int64_t index = FindEntry(reader.archive, src);
  if (index < 0) throw EDrawingError(what + ": its image " + src + " is not in the archive");
  // Every layer keeps its groups' names: a long name over many layers counts as pixels do.
  reader.kept += layer.name.size();
  for (const std::string& group : layer.groups) reader.kept += group.size();
  if (reader.kept > reader.limits.pixelbytes) throw EDrawingError(TooManyPixels(reader));
  reader.images.emplace_back(layer.visible ? index : -1, src);
  reader.layers.push_back(std::move(layer));
}

std::string NotAPng(const std::string& what, const std::string& src) {
  return what + ": its image " + src + " is not a PNG image that can be read (or is larger than " +
         std::to_string(kMaxImageSide) + " pixels on a side or " + SizeText(kMaxImageBytes) + ")";
}

// Decodes the visible layers' images, after checking what they all declare together: a
// drawing over the limits is refused before any time goes into decoding it.
void DecodeLayers(TReader& reader) {
  for (size_t i = 0; i < reader.layers.size(); ++i) {
    auto [index, src] = reader.images[i];
    if (index < 0) continue;
    const std::string what = "layer " + Quoted(reader.layers[i].name);
    auto [width, height] = DeclaredPngSize(reader.archive, index, src);
    if (width == 0 || height == 0 || width > uint64_t(kMaxImageSide) ||
        height > uint64_t(kMaxImageSide) || width * height * 4 > kMaxImageBytes)
      throw EDrawingError(NotAPng(what, src));
    reader.kept += width * height * 4;
    if (reader.kept > reader.limits.pixelbytes) throw EDrawingError(TooManyPixels(reader));
  }
  for (size_t i = 0; i < reader.layers.size(); ++i) {
    auto [index, src] = reader.images[i];
    if (index < 0) continue;
    TOraLayer& layer = reader.layers[i];
    std::vector<uint8_t> bytes = Unpack(reader.archive, index, src, reader.limits.unpackedbytes);
    std::optional<TRgbaImage> image = DecodePng(bytes.data(), bytes.size());
    if (!image) throw EDrawingError(NotAPng("layer " + Quoted(layer.name), src));
    bytes = {};
    layer.image = Cropped(*image, layer.x, layer.y);
  }
}

void ReadStack(TReader& reader, const pugi::xml_node& stack, const TContext& context,
               int32_t depth) {
  for (pugi::xml_node node : stack.children()) {
    std::string kind = node.name();
    if (kind != "layer" && kind != "stack") continue;  // text, filters: nothing to draw
    if (++reader.nodes > reader.limits.nodes)
      throw EDrawingError("the drawing has more than " + std::to_string(reader.limits.nodes) +
                          " layers and groups");
    if (kind == "layer") {
      ReadLayer(reader, node, context);
      continue;
    }
    if (depth + 1 > reader.limits.depth)
      throw EDrawingError("groups are nested deeper than " + std::to_string(reader.limits.depth));
    TContext inner = context;
    inner.groups.push_back(node.attribute("name").as_string());
    std::string what = "group " + Quoted(inner.groups.back());
    inner.opacity *= Opacity(node);
    inner.visible =
        inner.visible && std::string(node.attribute("visibility").as_string()) != "hidden";
    std::string op = Trimmed(node.attribute("composite-op").as_string(kNormalOp));
    if (!op.empty() && op != kNormalOp) inner.ops.insert(inner.ops.begin(), op);
    inner.x = std::clamp(inner.x + Offset(node, "x", what), -kMaxOffset, kMaxOffset);
    inner.y = std::clamp(inner.y + Offset(node, "y", what), -kMaxOffset, kMaxOffset);
    ReadStack(reader, node, inner, depth + 1);
  }
}

// A NUL byte, or a character reference to one (&#0; &#x00;).
bool HoldsNul(const std::vector<uint8_t>& text) {
  const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
  if (view.find('\0') != std::string_view::npos) return true;
  for (size_t at = view.find("&#"); at != std::string_view::npos; at = view.find("&#", at + 2)) {
    size_t digits = at + 2;
    if (digits < view.size() && (view[digits] == 'x' || view[digits] == 'X')) ++digits;
    size_t end = view.find_first_not_of('0', digits);
    if (end != digits && end != std::string_view::npos && view[end] == ';') return true;
  }
  return false;
}

TOraDrawing ReadArchive(TOraArchive& archive) {
  TReader reader{.archive = archive, .limits = archive.limits, .layers = {}, .images = {}};
  CheckDeclaredSizes(archive);
  CheckMimetype(archive);
  zip_int64_t index = FindEntry(archive, "stack.xml");
  if (index < 0) throw EDrawingError("not an OpenRaster file (no stack.xml)");
  std::vector<uint8_t> text = Unpack(archive, index, "stack.xml", archive.limits.stackbytes);
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  if (!parsed)
    throw EDrawingError(std::string("stack.xml is not XML (") + parsed.description() + " at byte " +
                        std::to_string(parsed.offset) + ")");
  // The parser ends a name at a NUL: "head&#0;x" would read as the part "head". (In UTF-16,
  // which no paint program writes, every other byte is 0 and references are not looked for.)
  if (parsed.encoding == pugi::encoding_utf8 && HoldsNul(text))
    throw EDrawingError("stack.xml holds a NUL character, which XML does not allow");
  text = {};
  pugi::xml_node image = document.child("image");
  if (!image) throw EDrawingError("stack.xml has no <image>");
  pugi::xml_node stack = image.child("stack");
  if (!stack) throw EDrawingError("stack.xml has no <stack> in its <image>");
  reader.width = CanvasSide(image, "w", "width");
  reader.height = CanvasSide(image, "h", "height");
  ReadStack(reader, stack, TContext(), 0);
  DecodeLayers(reader);

  TOraDrawing drawing;
  drawing.width = reader.width;
  drawing.height = reader.height;
  drawing.layers.assign(std::make_move_iterator(reader.layers.rbegin()),
                        std::make_move_iterator(reader.layers.rend()));
  drawing.notes = std::move(archive.notes);
  return drawing;
}
}  // namespace

TOraDrawing ReadOra(const uint8_t* data, size_t size, const TOraLimits& limits) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  zip_error_fini(&error);
  if (!source) throw EDrawingError("out of memory");
  TOraArchive archive;
  archive.limits = limits;
  OpenOraArchive(archive, source);
  return ReadArchive(archive);
}

TOraDrawing ReadOraFile(const std::string& path, const TOraLimits& limits) {
  TOraArchive archive;
  archive.limits = limits;
  OpenOraArchive(archive, OraFileSource(path));
  return ReadArchive(archive);
}
