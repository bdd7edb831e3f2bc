// GIF encoding with giflib's sequential writer, into memory; the file is written in one go
// afterwards so that a failure leaves no half-written file.
#include "codecs/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "codecs/gif_quantize.h"
#include "codecs/preview_frames.h"
#include "errors/errors.h"
#include "os/files.h"

namespace {
constexpr GifPixelType kClearIndex = 0;  // every palette's first entry: shows the canvas below

// A rectangle of the canvas; right and bottom are exclusive.
struct TBox {
  int32_t left = INT32_MAX, top = INT32_MAX, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  void Add(int32_t x, int32_t y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + 1);
    bottom = std::max(bottom, y + 1);
  }
  void Add(const TBox& other) {
    if (other.Empty()) return;
    Add(other.left, other.top);
    Add(other.right - 1, other.bottom - 1);
  }
};

// One GIF image: the rectangle it covers, what it paints there and how it is disposed of.
struct TGifImage {
  TBox box;
  int disposal = DISPOSE_DO_NOT;
  std::vector<uint32_t> colours;  // at most 255 (a frame's shown colours), in order of use
  // Box-sized, rows top to bottom: 0 leaves the canvas as it is, i paints colours[i - 1].
  std::vector<GifPixelType> paint;
};

// frame as GifShownColours shows it with map (histogram being its colours): width x height
// values into shown.
void Show(const TGifHeldFrame& frame, const TGifHistogram& histogram, const TGifColourMap& map,
          int32_t width, int32_t height, std::vector<uint32_t>& shown) {
  std::vector<uint32_t> colourOf(histogram.size() + 1, kGifClear);
  for (size_t i = 0; i < histogram.size(); ++i)
    colourOf[i + 1] = kGifOpaque | map.at(histogram[i].rgb);
  shown.assign(size_t(width) * size_t(height), kGifClear);
  const uint8_t* from = frame.indices.data();
  for (int32_t y = 0; y < frame.height; ++y) {
    uint32_t* to = &shown[size_t(frame.top + y) * size_t(width) + size_t(frame.left)];
    for (int32_t x = 0; x < frame.width; ++x) {
      uint32_t index = 0;
      for (int32_t b = 0; b < frame.indexBytes; ++b) index |= uint32_t(*from++) << (8 * b);
      to[x] = colourOf[index];
    }
  }
}

// frame's shown pixels (alpha 128 and above) within their box, as indices into histogram
// (frame's own).
TGifHeldFrame Held(const TRgbaImage& frame, const TGifHistogram& histogram) {
  const auto at = [&](int32_t x, int32_t y) {
    return &frame.pixels[(size_t(y) * size_t(frame.width) + size_t(x)) * 4];
  };
  TBox box;
  for (int32_t y = 0; y < frame.height; ++y)
    for (int32_t x = 0; x < frame.width; ++x)
      if (at(x, y)[3] >= 128) box.Add(x, y);
  TGifHeldFrame held;
  if (box.Empty()) return held;
  held.left = box.left;
  held.top = box.top;
  held.width = box.right - box.left;
  held.height = box.bottom - box.top;
  held.indexBytes = histogram.size() <= 0xFF ? 1 : histogram.size() <= 0xFFFF ? 2 : 4;
  std::unordered_map<uint32_t, uint32_t> indexOf;
  for (size_t i = 0; i < histogram.size(); ++i) indexOf[histogram[i].rgb] = uint32_t(i + 1);
  held.indices.reserve(size_t(held.width) * size_t(held.height) * size_t(held.indexBytes));
  for (int32_t y = box.top; y < box.bottom; ++y)
    for (int32_t x = box.left; x < box.right; ++x) {
      const uint8_t* p = at(x, y);
      const uint32_t index =
          p[3] < 128 ? 0 : indexOf.at(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
      for (int32_t b = 0; b < held.indexBytes; ++b)
        held.indices.push_back(uint8_t(index >> (8 * b)));
    }
  return held;
}

// The images that show frames (as GifColourMaps shows their colours) exactly, in a viewer that
// composites them. Each paints only the box of pixels that differ from the canvas, leaving
// unchanged ones clear so that they compress to runs. A pixel can only be made clear by a
// disposal, so where the next frame (the first, after the last) clears a pixel this one shows,
// this image's box grows over it and is restored to the background (clear) afterwards;
// otherwise the canvas is kept. The first image is planned on a clear canvas, and the last
// one's disposal leaves every pixel clear that the first does not paint, so a viewer may loop
// with or without clearing the canvas in between. Each held frame is freed once it is
// planned, the first once the last is.
std::vector<TGifImage> PlanImages(TGifAnimation& gif) {
  const int32_t width = gif.width, height = gif.height;
  const std::vector<TGifColourMap> maps = GifColourMaps(gif.histograms);
  std::vector<uint32_t> canvas(size_t(width) * size_t(height), kGifClear), target, next;
  Show(gif.frames[0], gif.histograms[0], maps[0], width, height, target);
  const size_t count = gif.frames.size();
  std::vector<TGifImage> images(count);
  for (size_t k = 0; k < count; ++k) {
    const size_t after = (k + 1) % count;
    Show(gif.frames[after], gif.histograms[after], maps[after], width, height, next);
    if (k != 0) gif.frames[k] = {};
    if (after == 0) gif.frames[0] = {};
    TBox changed, holes;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        const size_t i = size_t(y) * size_t(width) + size_t(x);
        if (target[i] != canvas[i]) changed.Add(x, y);
        if (target[i] != kGifClear && next[i] == kGifClear) holes.Add(x, y);
      }
    TGifImage& image = images[k];
    image.box = changed;
    image.box.Add(holes);
    if (image.box.Empty()) image.box = TBox{0, 0, 1, 1};  // still a frame, changing nothing
    image.disposal = holes.Empty() ? DISPOSE_DO_NOT : DISPOSE_BACKGROUND;
    std::unordered_map<uint32_t, GifPixelType> indexOf;
    image.paint.reserve(size_t(image.box.right - image.box.left) *
                        size_t(image.box.bottom - image.box.top));
    for (int32_t y = image.box.top; y < image.box.bottom; ++y)
      for (int32_t x = image.box.left; x < image.box.right; ++x) {
        const size_t i = size_t(y) * size_t(width) + size_t(x);
        if (target[i] == canvas[i]) {
          image.paint.push_back(0);
          continue;
        }
        auto [at, added] = indexOf.try_emplace(target[i], GifPixelType(image.colours.size() + 1));
        if (added) image.colours.push_back(target[i]);
        image.paint.push_back(at->second);
      }
    canvas.swap(target);
    if (image.disposal == DISPOSE_BACKGROUND)
      for (int32_t y = image.box.top; y < image.box.bottom; ++y)
        std::fill_n(&canvas[size_t(y) * size_t(width) + size_t(image.box.left)],
                    image.box.right - image.box.left, kGifClear);
    target.swap(next);
  }
  return images;
}

// The global palette: the colours of the first images, as many as fit together. An image
// whose colours are all in it needs no palette of its own.
std::vector<uint32_t> GlobalColours(const std::vector<TGifImage>& images) {
  std::vector<uint32_t> global;
  std::unordered_set<uint32_t> in;
  for (const TGifImage& image : images) {
    size_t added = 0;
    for (uint32_t colour : image.colours) added += in.count(colour) ? 0 : 1;
    if (global.size() + added > 255) continue;
    for (uint32_t colour : image.colours)
      if (in.insert(colour).second) global.push_back(colour);
  }
  return global;
}

// A giflib palette: the clear entry, then colours, padded to a power of two.
ColorMapObject* MakeMap(const std::vector<uint32_t>& colours) {
  const int size = 1 << GifBitSize(int(colours.size()) + 1);
  std::vector<GifColorType> entries(size_t(size), GifColorType{0, 0, 0});
  for (size_t i = 0; i < colours.size(); ++i) {
    const uint32_t rgb = colours[i];
    entries[i + 1] = GifColorType{GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)};
  }
  ColorMapObject* map = GifMakeMapObject(size, entries.data());
  if (!map) throw EWriteError(GifErrorString(E_GIF_ERR_NOT_ENOUGH_MEM));
  return map;
}

// Frees a giflib palette on every path.
struct TMap {
  ColorMapObject* map = nullptr;
  explicit TMap(ColorMapObject* made) : map(made) {}
  ~TMap() { GifFreeMapObject(map); }
  TMap(const TMap&) = delete;
  TMap& operator=(const TMap&) = delete;
};

int AppendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
  try {
    static_cast<std::vector<uint8_t>*>(gif->UserData)
        ->insert(static_cast<std::vector<uint8_t>*>(gif->UserData)->end(), bytes, bytes + length);
    return length;
  } catch (const std::bad_alloc&) {
    return 0;  // giflib reports a failed write
  }
}

// Closes the encoder on every path; Close reports whether the last bytes went out.
struct TGifOut {
  GifFileType* gif = nullptr;
  ~TGifOut() { Close(); }
  int Close() {
    int error = E_GIF_SUCCEEDED;
    if (gif && EGifCloseFile(gif, &error) == GIF_OK) error = E_GIF_SUCCEEDED;
    gif = nullptr;
    return error;
  }
  void Check(int result) const {
    if (result == GIF_ERROR) throw EWriteError(GifErrorString(gif->Error));
  }
};

void PutLoopForever(TGifOut& out) {
  const GifByteType loop[3] = {1, 0, 0};  // sub-block 1: the loop count, 0 = forever
  out.Check(EGifPutExtensionLeader(out.gif, APPLICATION_EXT_FUNC_CODE));
  out.Check(EGifPutExtensionBlock(out.gif, 11, "NETSCAPE2.0"));
  out.Check(EGifPutExtensionBlock(out.gif, 3, loop));
  out.Check(EGifPutExtensionTrailer(out.gif));
}

// Writes image with the global palette when it holds all the image's colours, otherwise
// with a palette of its own.
void PutImage(TGifOut& out, const TGifImage& image,
              const std::unordered_map<uint32_t, GifPixelType>& globalIndex, int delay) {
  GraphicsControlBlock control{image.disposal, false, delay, kClearIndex};
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  out.Check(EGifPutExtension(out.gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension));
  // The paint's indices are those of a palette of the image's own; the global one may order
  // the colours differently.
  const bool own = !std::all_of(image.colours.begin(), image.colours.end(),
                                [&](uint32_t colour) { return globalIndex.count(colour) != 0; });
  std::vector<GifPixelType> index(image.colours.size() + 1, kClearIndex);
  for (size_t i = 0; i < image.colours.size(); ++i)
    index[i + 1] = own ? GifPixelType(i + 1) : globalIndex.at(image.colours[i]);
  const TBox& box = image.box;
  const int32_t width = box.right - box.left, height = box.bottom - box.top;
  {
    TMap map(own ? MakeMap(image.colours) : nullptr);
    // giflib keeps a copy of a frame's own palette until the next frame, which drops it
    // without freeing it when that frame has none; so it is freed here first.
    if (!map.map && out.gif->Image.ColorMap) {
      GifFreeMapObject(out.gif->Image.ColorMap);
      out.gif->Image.ColorMap = nullptr;
    }
    out.Check(EGifPutImageDesc(out.gif, box.left, box.top, width, height, false, map.map));
  }  // the encoder keeps a copy
  std::vector<GifPixelType> line(size_t(width), kClearIndex);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x)
      line[size_t(x)] = index[image.paint[size_t(y) * size_t(width) + size_t(x)]];
    out.Check(EGifPutLine(out.gif, line.data(), width));
  }
}

constexpr const char* kEncoder = "EncodeAnimatedGif";
}  // namespace

TGifAnimation BeginAnimatedGif(int32_t width, int32_t height, int32_t frameMs) {
  CheckPreviewStart(kEncoder, width, height, frameMs, 65535,
                    "A GIF image can be at most 65535 x 65535 pixels");
  TGifAnimation gif;
  gif.width = width;
  gif.height = height;
  gif.frameMs = frameMs;
  return gif;
}

void AddGifFrame(TGifAnimation& gif, const TRgbaImage& frame) {
  CheckPreviewFrame(kEncoder, frame, gif.width, gif.height);
  gif.histograms.push_back(GifHistogram(frame));
  gif.frames.push_back(Held(frame, gif.histograms.back()));
}

std::vector<uint8_t> FinishAnimatedGif(TGifAnimation& gif) {
  CheckPreviewHasFrames(kEncoder, gif.frames.size());
  const int delay = int(std::clamp<int64_t>((int64_t(gif.frameMs) + 5) / 10, 2, 65535));  // 1/100 s
  std::vector<uint8_t> bytes;
  TGifOut out;
  int error = E_GIF_SUCCEEDED;
  out.gif = EGifOpen(&bytes, AppendBytes, &error);
  if (!out.gif) throw EWriteError(GifErrorString(error));
  EGifSetGifVersion(out.gif, true);  // GIF89a: delays, transparency and the loop
  const std::vector<TGifImage> images = PlanImages(gif);
  gif.frames = {};
  gif.histograms = {};
  const std::vector<uint32_t> global = GlobalColours(images);
  std::unordered_map<uint32_t, GifPixelType> globalIndex;
  for (size_t i = 0; i < global.size(); ++i) globalIndex[global[i]] = GifPixelType(i + 1);
  {
    TMap map(MakeMap(global));
    out.Check(EGifPutScreenDesc(out.gif, gif.width, gif.height, 8, 0, map.map));
  }
  PutLoopForever(out);
  for (const TGifImage& image : images) PutImage(out, image, globalIndex, delay);
  error = out.Close();
  if (error != E_GIF_SUCCEEDED) throw EWriteError(GifErrorString(error));
  return bytes;
}

std::vector<uint8_t> EncodeAnimatedGif(const std::vector<TRgbaImage>& frames, int32_t frameMs) {
  CheckPreviewHasFrames(kEncoder, frames.size());
  TGifAnimation gif = BeginAnimatedGif(frames[0].width, frames[0].height, frameMs);
  for (const TRgbaImage& frame : frames) AddGifFrame(gif, frame);
  return FinishAnimatedGif(gif);
}

void WriteAnimatedGif(const std::string& path, const std::vector<TRgbaImage>& frames,
                      int32_t frameMs) {
  WriteWholeFile(path, EncodeAnimatedGif(frames, frameMs));
}
