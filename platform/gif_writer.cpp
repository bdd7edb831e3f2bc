// GIF encoding with giflib's sequential writer, into memory; the file is written in one go
// afterwards so that a failure leaves no half-written file.
#include "platform/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include "platform/files.h"
#include "platform/png_writer.h"

namespace {
constexpr int kTransparent = 0;   // the palette index of pixels whose alpha is below 128
constexpr int kMaxColours = 255;  // the palette's other entries

struct TColour {
  uint32_t rgb = 0;    // 0xRRGGBB
  uint64_t count = 0;  // pixels of this colour
};

// Channel c of a packed colour, 0 red, 1 green, 2 blue: for 0x12AB34 and c = 1 the shift is 8,
// which gives 0xAB.
int Channel(uint32_t rgb, int c) {
  return int(rgb >> (16 - 8 * c) & 0xFF);
}

// The distinct opaque colours of a frame in the order they first appear.
std::vector<TColour> Histogram(const TRgbaImage& frame) {
  std::vector<TColour> colours;
  std::unordered_map<uint32_t, size_t> indexOf;
  const size_t pixels = size_t(frame.width) * size_t(frame.height);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &frame.pixels[i * 4];
    if (p[3] < 128) continue;
    const uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    // A new colour gets the index that the push_back below is about to fill; a known one keeps its
    // old index.
    auto [it, added] = indexOf.try_emplace(rgb, colours.size());
    if (added) colours.push_back({rgb, 0});
    ++colours[it->second].count;
  }
  return colours;
}

// Median cut: the box of colours with the widest channel range is split at the pixel-count
// median of that channel until there are enough boxes; each box gives its weighted mean.
std::vector<uint32_t> MedianCut(std::vector<TColour> colours, size_t wanted) {
  // A box is the half-open slice [begin, end) of colours. The boxes split the whole vector between
  // them, so sorting one slice leaves the others valid.
  struct TBox {
    size_t begin, end;
    int channel = 0, range = 0;  // the widest channel and its extent
  };
  const auto measure = [&](TBox& box) {
    // Starting below zero lets a box of one colour, whose range is 0, still be measured. On a tie
    // the earlier channel stays.
    box.range = -1;
    for (int c = 0; c < 3; ++c) {
      int low = 255, high = 0;
      for (size_t i = box.begin; i < box.end; ++i) {
        low = std::min(low, Channel(colours[i].rgb, c));
        high = std::max(high, Channel(colours[i].rgb, c));
      }
      if (high - low > box.range) {
        box.range = high - low;
        box.channel = c;
      }
    }
  };
  std::vector<TBox> boxes{{0, colours.size()}};
  measure(boxes[0]);
  while (boxes.size() < wanted) {
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const TBox& a, const TBox& b) { return a.range < b.range; });
    if (widest->range <= 0) break;  // every box holds a single colour
    // Copied because the push_back below may move the boxes; widest is written through before that
    // and not used after it.
    TBox box = *widest;
    const int c = box.channel;
    std::sort(colours.begin() + ptrdiff_t(box.begin), colours.begin() + ptrdiff_t(box.end),
              [c](const TColour& a, const TColour& b) {
                // Ties in the channel fall back to the whole colour, so the order, and with it the
                // palette, does not depend on how std::sort treats equal elements.
                return Channel(a.rgb, c) != Channel(b.rgb, c)
                           ? Channel(a.rgb, c) < Channel(b.rgb, c)
                           : a.rgb < b.rgb;
              });
    uint64_t total = 0, below = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
    size_t cut = box.begin + 1;
    // Stopping one short of the end keeps both halves non-empty; a range above 0 means that the
    // box has at least two colours. With counts 1, 1, 8 the total is 10, below reaches only 2, and
    // the cut falls before the third colour, which gets a box of its own.
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
      below += colours[i].count;
      cut = i + 1;
      if (below * 2 >= total) break;
    }
    *widest = TBox{box.begin, cut};
    measure(*widest);
    boxes.push_back(TBox{cut, box.end});
    measure(boxes.back());
  }
  std::vector<uint32_t> palette;
  for (const TBox& box : boxes) {
    uint64_t sum[3] = {0, 0, 0}, count = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) sum[c] += uint64_t(Channel(colours[i].rgb, c)) * colours[i].count;
      count += colours[i].count;
    }
    uint32_t rgb = 0;
    // Adding half of count rounds to nearest: one pixel of 10 and two of 13 sum to 36, and (36 +
    // 1) / 3 gives 12. The division needs a non-empty box, so colours must not be empty.
    for (int c = 0; c < 3; ++c) rgb = rgb << 8 | uint32_t((sum[c] + count / 2) / count);
    palette.push_back(rgb);
  }
  return palette;
}

// One frame as palette indices.
struct TIndexed {
  std::vector<uint32_t> palette;  // entry i + 1 of the GIF palette; entry 0 is transparency
  std::vector<GifPixelType> indices;
};

// Index of the palette colour with the smallest squared RGB distance, the first one on a tie. The
// largest distance, 3 * 255 * 255 = 195075, is well below the starting value.
size_t Nearest(const std::vector<uint32_t>& palette, uint32_t rgb) {
  size_t best = 0;
  int bestDistance = 1 << 30;
  for (size_t i = 0; i < palette.size(); ++i) {
    int distance = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = Channel(palette[i], c) - Channel(rgb, c);
      distance += d * d;
    }
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

// Up to 255 colours are kept exactly; more go through MedianCut, and each original colour is then
// matched to its nearest palette entry once rather than once per pixel. Indices are shifted by one
// because 0 is the transparent entry, so the highest is 255 and fits a byte.
TIndexed Quantize(const TRgbaImage& frame) {
  std::vector<TColour> colours = Histogram(frame);
  TIndexed out;
  std::unordered_map<uint32_t, GifPixelType> indexOf;
  if (colours.size() <= size_t(kMaxColours)) {
    for (const TColour& colour : colours) {
      indexOf[colour.rgb] = GifPixelType(out.palette.size() + 1);
      out.palette.push_back(colour.rgb);
    }
  } else {
    out.palette = MedianCut(colours, kMaxColours);
    for (const TColour& colour : colours)
      indexOf[colour.rgb] = GifPixelType(Nearest(out.palette, colour.rgb) + 1);
  }
  const size_t pixels = size_t(frame.width) * size_t(frame.height);
  out.indices.resize(pixels, kTransparent);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &frame.pixels[i * 4];
    // The alpha limit must match the one in Histogram: a colour not counted there would be missing
    // from indexOf, and the lookup would add it as index 0, which is transparent.
    if (p[3] >= 128) out.indices[i] = indexOf[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
  }
  return out;
}

// The write callback for giflib: UserData is the vector given to EGifOpen. The exception is caught
// here because it must not pass through the C library.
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
    // Cleared because EGifCloseFile releases the encoder; the destructor's call after an explicit
    // Close then does nothing.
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

// Writes one frame with its own palette. The graphics control extension must come before the image
// it applies to. Background disposal clears the frame after its delay, so it does not show through
// the transparent pixels of the next one.
void PutFrame(TGifOut& out, const TRgbaImage& frame, int delay) {
  TIndexed indexed = Quantize(frame);
  GraphicsControlBlock control{DISPOSE_BACKGROUND, false, delay, kTransparent};
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  out.Check(EGifPutExtension(out.gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension));
  // A GIF palette's size is a power of two: 5 colours and the transparent entry make 6, which
  // takes 3 bits and so 8 entries. The unused ones stay black.
  const int size = 1 << GifBitSize(int(indexed.palette.size()) + 1);
  std::vector<GifColorType> colours(size_t(size), GifColorType{0, 0, 0});
  for (size_t i = 0; i < indexed.palette.size(); ++i) {
    const uint32_t rgb = indexed.palette[i];
    colours[i + 1] = GifColorType{GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)};
  }
  ColorMapObject* map = GifMakeMapObject(size, colours.data());
  if (!map) throw EWriteError(GifErrorString(E_GIF_ERR_NOT_ENOUGH_MEM));
  const int result = EGifPutImageDesc(out.gif, 0, 0, frame.width, frame.height, false, map);
  // Freed before the result is checked, so that a throw does not leak the map.
  GifFreeMapObject(map);  // the encoder keeps a copy
  out.Check(result);
  for (int32_t y = 0; y < frame.height; ++y)
    out.Check(EGifPutLine(out.gif, &indexed.indices[size_t(y) * size_t(frame.width)], frame.width));
}

// The exact pixel size matters later: Histogram, Quantize and PutFrame index by width and height
// without checking again.
void CheckFrames(const std::vector<TRgbaImage>& frames, int32_t frameMs) {
  if (frames.empty()) throw std::invalid_argument("EncodeAnimatedGif: no frames");
  if (frameMs <= 0) throw std::invalid_argument("EncodeAnimatedGif: frameMs must be > 0");
  for (const TRgbaImage& frame : frames)
    if (frame.width != frames[0].width || frame.height != frames[0].height || frame.width <= 0 ||
        frame.height <= 0 || frame.pixels.size() != size_t(frame.width) * size_t(frame.height) * 4)
      throw std::invalid_argument("EncodeAnimatedGif: frames of different or broken sizes");
  if (frames[0].width > 65535 || frames[0].height > 65535)
    throw EWriteError("A GIF image can be at most 65535 x 65535 pixels");
}
}  // namespace

std::vector<uint8_t> EncodeAnimatedGif(const std::vector<TRgbaImage>& frames, int32_t frameMs) {
  CheckFrames(frames, frameMs);
  // Rounds to the nearest hundredth: 33 ms gives 38 / 10 = 3, while 4 ms gives 0 and is raised to
  // 2. The sum is 64-bit so that a large frameMs cannot overflow.
  const int delay = int(std::clamp<int64_t>((int64_t(frameMs) + 5) / 10, 2, 65535));  // 1/100 s
  std::vector<uint8_t> bytes;
  // Declared after bytes so that it is destroyed first: closing may still append to bytes while an
  // exception unwinds.
  TGifOut out;
  int error = E_GIF_SUCCEEDED;
  out.gif = EGifOpen(&bytes, AppendBytes, &error);
  if (!out.gif) throw EWriteError(GifErrorString(error));
  EGifSetGifVersion(out.gif, true);  // GIF89a: delays, transparency and the loop
  // No global palette is given, so each frame must bring its own.
  out.Check(EGifPutScreenDesc(out.gif, frames[0].width, frames[0].height, 8, 0, nullptr));
  PutLoopForever(out);
  for (const TRgbaImage& frame : frames) PutFrame(out, frame, delay);
  // Closed by hand before returning, since closing writes the end of the file and its failure must
  // be reported, which the destructor cannot do.
  error = out.Close();
  if (error != E_GIF_SUCCEEDED) throw EWriteError(GifErrorString(error));
  return bytes;
}

void WriteAnimatedGif(const std::string& path, const std::vector<TRgbaImage>& frames,
                      int32_t frameMs) {
  // Encoding finishes before WriteWholeFile is called, so an encoding failure leaves path
  // untouched.
  WriteWholeFile(path, EncodeAnimatedGif(frames, frameMs));
}
