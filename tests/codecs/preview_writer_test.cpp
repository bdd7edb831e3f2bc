// The animated previews, read back with giflib's and libwebp's own decoders.
#include <gif_lib.h>
#include <sys/stat.h>
#include <webp/demux.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "codecs/gif_quantize.h"
#include "codecs/gif_writer.h"
#include "codecs/webp_writer.h"
#include "errors/errors.h"
#include "gtest/gtest.h"
#include "tests/support/scratch.h"

namespace {
TRgbaImage Filled(int32_t width, int32_t height, uint32_t rgba) {
  TRgbaImage image{width, height, {}};
  for (int32_t i = 0; i < width * height; ++i)
    image.pixels.insert(image.pixels.end(), {uint8_t(rgba >> 24), uint8_t(rgba >> 16),
                                             uint8_t(rgba >> 8), uint8_t(rgba)});
  return image;
}

void Put(TRgbaImage& image, int32_t x, int32_t y, uint32_t rgba) {
  uint8_t* p = &image.pixels[size_t(y * image.width + x) * 4];
  for (int c = 0; c < 4; ++c) p[c] = uint8_t(rgba >> (24 - 8 * c));
}

const uint8_t* At(const TRgbaImage& image, int32_t x, int32_t y) {
  return &image.pixels[size_t(y * image.width + x) * 4];
}

// A 2 x 2 block that moves right over a transparent ground (with odd RGB under alpha 0),
// and the alpha edge cases 1, 127, 128 and 200 at fixed places.
std::vector<TRgbaImage> FewColours() {
  std::vector<TRgbaImage> frames;
  for (int32_t k = 0; k < 3; ++k) {
    TRgbaImage frame = Filled(7, 4, 0x12345600);
    for (int32_t y = 1; y < 3; ++y)
      for (int32_t x = 2 * k; x < 2 * k + 2; ++x)
        Put(frame, x, y, k == 1 ? 0x0000FFFF : 0xFF0000FF);
    Put(frame, 6, 0, 0x00FF0001);
    Put(frame, 6, 1, 0x00FF007F);
    Put(frame, 6, 2, 0x00FF0080);
    Put(frame, 6, 3, 0x804020C8);
    frames.push_back(frame);
  }
  return frames;
}

// 4096 distinct colours, more than a GIF palette holds, and a transparent corner.
TRgbaImage Gradient() {
  TRgbaImage image = Filled(64, 64, 0);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x)
      if (x + y > 3) Put(image, x, y, uint32_t(x * 4) << 24 | uint32_t(y * 4) << 16 | 0x8000FF);
  return image;
}

// Exactly 255 opaque colours, the rest transparent: still exact.
TRgbaImage Colours255() {
  TRgbaImage image = Filled(64, 64, 0);
  for (uint32_t i = 1; i < 256; ++i)
    Put(image, int32_t(i % 16), int32_t(i / 16), i << 24 | (255 - i) << 8 | 0xFF);
  return image;
}

struct TGifFile {
  GifFileType* gif = nullptr;
  explicit TGifFile(const std::string& path) {
    int error = 0;
    gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) throw std::runtime_error(GifErrorString(error));
    if (DGifSlurp(gif) != GIF_OK) throw std::runtime_error(GifErrorString(gif->Error));
  }
  ~TGifFile() {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
  GraphicsControlBlock Control(int i) const {
    GraphicsControlBlock control{};
    EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
    return control;
  }
  // Whether the NETSCAPE2.0 extension asks for endless looping.
  bool LoopsForever() const {
    const ExtensionBlock* blocks = gif->SavedImages[0].ExtensionBlocks;
    const int count = gif->SavedImages[0].ExtensionBlockCount;
    for (int i = 0; i + 1 < count; ++i)
      if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
          std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0)
        return blocks[i + 1].Function == CONTINUE_EXT_FUNC_CODE && blocks[i + 1].ByteCount == 3 &&
               blocks[i + 1].Bytes[0] == 1 && blocks[i + 1].Bytes[1] == 0 &&
               blocks[i + 1].Bytes[2] == 0;
    return false;
  }
};

// What a viewer shows of a GIF: each image drawn over the canvas where it is not clear, then
// disposed of as it asks. A pixel keeps the palette entry that painted it (-1: clear).
struct TGifCanvas {
  struct TPixel {
    int index = -1;
    const ColorMapObject* map = nullptr;
  };
  std::vector<std::vector<TPixel>> frames;  // one picture per image, rows top to bottom
};

// Plays the file `passes` times without clearing the canvas between passes, as a looping
// viewer may.
TGifCanvas Composite(const TGifFile& file, int passes) {
  const GifFileType* gif = file.gif;
  TGifCanvas out;
  std::vector<TGifCanvas::TPixel> canvas(size_t(gif->SWidth * gif->SHeight));
  for (int pass = 0; pass < passes; ++pass)
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      const GifImageDesc& d = image.ImageDesc;
      const GraphicsControlBlock control = file.Control(i);
      const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
      EXPECT_NE(map, nullptr);
      EXPECT_TRUE(d.Left >= 0 && d.Top >= 0 && d.Left + d.Width <= gif->SWidth &&
                  d.Top + d.Height <= gif->SHeight);
      const std::vector<TGifCanvas::TPixel> before = canvas;
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
          const int index = image.RasterBits[y * d.Width + x];
          if (index == control.TransparentColor) continue;
          EXPECT_LT(index, map->ColorCount);
          canvas[size_t((d.Top + y) * gif->SWidth + d.Left + x)] = {index, map};
        }
      out.frames.push_back(canvas);
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
          const size_t at = size_t((d.Top + y) * gif->SWidth + d.Left + x);
          if (control.DisposalMode == DISPOSE_BACKGROUND) canvas[at] = {};
          if (control.DisposalMode == DISPOSE_PREVIOUS) canvas[at] = before[at];
        }
    }
  return out;
}

// Checks shown picture i against the frame: clear where alpha < 128, and elsewhere the
// nearest colour of the palette that painted it, no farther than tolerance on any channel.
void ExpectGifFrame(const TGifCanvas& shown, int i, const TRgbaImage& frame, int tolerance) {
  SCOPED_TRACE("GIF frame " + std::to_string(i));
  ASSERT_LT(size_t(i), shown.frames.size());
  int worst = 0;
  for (int32_t y = 0; y < frame.height; ++y)
    for (int32_t x = 0; x < frame.width; ++x) {
      const uint8_t* want = At(frame, x, y);
      const TGifCanvas::TPixel& pixel = shown.frames[size_t(i)][size_t(y * frame.width + x)];
      if (want[3] < 128) {
        EXPECT_EQ(pixel.index, -1) << x << "," << y;
        continue;
      }
      ASSERT_NE(pixel.index, -1) << x << "," << y;
      const auto distance = [&](const GifColorType& c) {
        const int d[3] = {c.Red - want[0], c.Green - want[1], c.Blue - want[2]};
        return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      };
      const GifColorType& got = pixel.map->Colors[pixel.index];
      for (int e = 1; e < pixel.map->ColorCount; ++e)  // entry 0 is the clear one
        EXPECT_LE(distance(got), distance(pixel.map->Colors[e])) << x << "," << y;
      worst = std::max({worst, std::abs(got.Red - want[0]), std::abs(got.Green - want[1]),
                        std::abs(got.Blue - want[2])});
    }
  EXPECT_LE(worst, tolerance);
}

struct TWebpFrames {
  WebPAnimInfo info{};
  std::vector<TRgbaImage> frames;
  std::vector<int> durations;  // milliseconds
};

TWebpFrames DecodeWebp(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) throw std::runtime_error("libwebp version");
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (!decoder) throw std::runtime_error("not a WebP file");
  TWebpFrames out;
  WebPAnimDecoderGetInfo(decoder, &out.info);
  int previous = 0;
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder, &canvas, &timestamp)) break;
    const int32_t w = int32_t(out.info.canvas_width), h = int32_t(out.info.canvas_height);
    out.frames.push_back({w, h, std::vector<uint8_t>(canvas, canvas + size_t(w * h) * 4)});
    out.durations.push_back(timestamp - previous);
    previous = timestamp;
  }
  WebPAnimDecoderDelete(decoder);
  return out;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}
}  // namespace

TEST(AnimatedGif, FramesPalettesTransparencyAndLoop) {
  TScratchDir dir;
  const std::vector<TRgbaImage> frames = FewColours();
  const std::string path = dir.path + "/few.gif";
  WriteAnimatedGif(path, frames, 80);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ReadBytes(path).data()), 6), "GIF89a");
  TGifFile file(path);
  ASSERT_EQ(file.gif->ImageCount, 3);
  EXPECT_EQ(file.gif->SWidth, 7);
  EXPECT_EQ(file.gif->SHeight, 4);
  EXPECT_TRUE(file.LoopsForever());
  const TGifCanvas shown = Composite(file, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(file.Control(i).DelayTime, 8);
    ExpectGifFrame(shown, i, frames[size_t(i)], 0);
  }

  const std::vector<TRgbaImage> many = {Gradient(), Colours255()};
  WriteAnimatedGif(dir.path + "/many.gif", many, 100);
  TGifFile manyFile(dir.path + "/many.gif");
  ASSERT_EQ(manyFile.gif->ImageCount, 2);
  // 4096 colours in 255 boxes: about 4 x 4 neighbours of step 4 share an entry.
  const TGifCanvas manyShown = Composite(manyFile, 1);
  ExpectGifFrame(manyShown, 0, many[0], 12);
  ExpectGifFrame(manyShown, 1, many[1], 0);
}

// More distinct colours than two bytes can number (260 x 260), over a transparent row.
TRgbaImage EveryPixelItsOwnColour() {
  TRgbaImage image = Filled(260, 261, 0);
  for (int32_t y = 1; y < 261; ++y)
    for (int32_t x = 0; x < 260; ++x)
      Put(image, x, y, (uint32_t((y - 1) * 260 + x) * 97u & 0xFFFFFF) << 8 | 0xFF);
  return image;
}

// Storing only what changes, with the palettes shared where they can be, shows every frame
// exactly as it would alone: on each pass of a loop, whether or not the viewer clears the
// canvas between passes.
TEST(AnimatedGif, FramesShowAsTheyWouldAloneThroughTheLoop) {
  TScratchDir dir;
  std::vector<TRgbaImage> moving = FewColours();
  moving.push_back(moving[2]);        // the same frame twice
  moving.push_back(Filled(7, 4, 0));  // everything cleared
  moving.push_back(moving[0]);
  std::vector<TRgbaImage> mixed = {Gradient(), Colours255(), Gradient(),
                                   Filled(64, 64, 0x336699FF)};
  Put(mixed[2], 63, 63, 0);  // the gradient loses one corner pixel, gains nothing
  const std::vector<std::vector<TRgbaImage>> cases = {
      moving,
      mixed,
      {Colours255()},
      {Filled(3, 3, 0), Filled(3, 3, 0)},
      {EveryPixelItsOwnColour(), Filled(260, 261, 0x336699FF)}};
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    const std::vector<TRgbaImage>& frames = cases[c];
    const std::string path = dir.path + "/anim.gif";
    WriteAnimatedGif(path, frames, 100);
    TGifFile file(path);
    ASSERT_EQ(size_t(file.gif->ImageCount), frames.size());
    const TGifCanvas shown = Composite(file, 2);
    const std::vector<TGifColourMap> maps = GifColourMaps(frames);
    for (size_t i = 0; i < shown.frames.size(); ++i) {
      const size_t k = i % frames.size();
      const std::vector<uint32_t> want = GifShownColours(frames[k], maps[k]);
      for (size_t p = 0; p < want.size(); ++p) {
        const TGifCanvas::TPixel& pixel = shown.frames[i][p];
        uint32_t got = kGifClear;
        if (pixel.index >= 0) {
          const GifColorType& c = pixel.map->Colors[pixel.index];
          got = kGifOpaque | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
        }
        ASSERT_EQ(got, want[p]) << "shown frame " << i << " pixel " << p;
      }
    }
  }
}

// Frames of many colours may share one palette, but none shows a colour farther off than 3
// levels or than it would alone.
TEST(AnimatedGif, ASharedPaletteKeepsEachFrameWithinThreeLevelsOrItsOwnError) {
  TScratchDir dir;
  std::vector<TRgbaImage> frames = {Gradient(), Gradient(), Gradient()};
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      Put(frames[1], x, y, uint32_t(255 - x * 4) << 24 | uint32_t(y * 4) << 16 | 0x2000FF);
      Put(frames[2], x, y, uint32_t(x * 2) << 24 | uint32_t(y * 2) << 16 | 0x8000FF);
    }
  // The largest difference on a channel between a frame and how file shows it as frame i.
  const auto worst = [](const std::string& path, int i, const TRgbaImage& frame) {
    TGifFile file(path);
    const TGifCanvas shown = Composite(file, 1);
    int error = 0;
    for (size_t p = 0; p < size_t(frame.width * frame.height); ++p) {
      const TGifCanvas::TPixel& pixel = shown.frames[size_t(i)][p];
      if (pixel.index < 0) continue;
      const GifColorType& c = pixel.map->Colors[pixel.index];
      const uint8_t* want = &frame.pixels[p * 4];
      error = std::max({error, std::abs(c.Red - want[0]), std::abs(c.Green - want[1]),
                        std::abs(c.Blue - want[2])});
    }
    return error;
  };
  WriteAnimatedGif(dir.path + "/all.gif", frames, 100);
  for (size_t i = 0; i < frames.size(); ++i) {
    WriteAnimatedGif(dir.path + "/alone.gif", {frames[i]}, 100);
    EXPECT_LE(worst(dir.path + "/all.gif", int(i), frames[i]),
              std::max(3, worst(dir.path + "/alone.gif", 0, frames[i])))
        << i;
  }
}

// Frames of more colours than a palette holds, in tight clusters, share a palette of few
// colours. Each still shows at its nearest entry within 3 levels, even the lone colour that
// the entry covering it (3 off) is farther from than a neighbouring one (4 off on a channel).
TEST(AnimatedGif, ASharedPaletteOfFewColoursKeepsEachColourWithinThreeLevels) {
  TScratchDir dir;
  TRgbaImage frame = Filled(64, 64, 0);
  int32_t at = 0;
  const auto add = [&](uint32_t rgb, int32_t count) {
    for (int32_t i = 0; i < count; ++i, ++at) Put(frame, at % 64, at / 64, rgb << 8 | 0xFF);
  };
  for (uint32_t r = 47; r <= 53; ++r)  // every colour within 3 levels of 50, 50, 50
    for (uint32_t g = 47; g <= 53; ++g)
      for (uint32_t b = 47; b <= 53; ++b) add(r << 16 | g << 8 | b, 1);
  add(0x646464, 600);  // 100, 100, 100
  add(0x6B6767, 600);  // 107, 103, 103
  add(0x676767, 1);    // 103, 103, 103: 3 off the first, nearer the second
  TRgbaImage second = frame;
  Put(second, 63, 63, 0x10203040);  // half clear: stays clear
  const std::vector<TRgbaImage> frames = {frame, second};
  WriteAnimatedGif(dir.path + "/clusters.gif", frames, 100);
  TGifFile file(dir.path + "/clusters.gif");
  const TGifCanvas shown = Composite(file, 1);
  for (int i = 0; i < 2; ++i) ExpectGifFrame(shown, i, frames[size_t(i)], 3);
}

TEST(AnimatedGif, DelaysAreRoundedHundredthsOfAtLeastTwo) {
  TScratchDir dir;
  struct Case {
    int32_t ms;
    int hundredths;
  } cases[] = {{1, 2},
               {14, 2},
               {24, 2},
               {25, 3},
               {34, 3},
               {35, 4},
               {100, 10},
               {104, 10},
               {105, 11},
               {60000, 6000},
               {2147483647, 65535}};
  for (const Case& c : cases) {
    WriteAnimatedGif(dir.path + "/d.gif", {Filled(1, 1, 0xFFFFFFFF), Filled(1, 1, 0)}, c.ms);
    TGifFile file(dir.path + "/d.gif");
    EXPECT_EQ(file.Control(0).DelayTime, c.hundredths) << c.ms;
    EXPECT_EQ(file.Control(1).DelayTime, c.hundredths) << c.ms;
  }
}

TEST(AnimatedWebp, FramesDecodeExactlyWithDurationsAndLoop) {
  TScratchDir dir;
  struct Case {
    std::vector<TRgbaImage> frames;
    int32_t ms;
  } cases[] = {{FewColours(), 80},
               {{Gradient(), Gradient()}, 7},
               {{Filled(3, 2, 0), Filled(3, 2, 0xFFFFFFFF), Filled(3, 2, 0)}, 60000},
               // Identical frames stay frames of their own, and the animation loops, also where
               // the next frame clears what they drew.
               {{Filled(3, 2, 0xFF0000FF), Filled(3, 2, 0xFF0000FF), Filled(3, 2, 0)}, 50},
               {{Filled(3, 2, 0xFF0000FF), Filled(3, 2, 0xFF0000FF)}, 50},
               {{Filled(3, 2, 0xFF0000FF), Filled(3, 2, 0xFF0000FF), Filled(3, 2, 0x00FF00FF),
                 Filled(3, 2, 0x00FF00FF)},
                50},
               {{Gradient(), Gradient(), Gradient()}, 40}};
  // The second frame differs from the first in two pixels only: one turns transparent.
  Put(cases[1].frames[1], 10, 10, 0x01020300);
  Put(cases[1].frames[1], 11, 10, 0x01020301);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ms) + " ms");
    const std::string path = dir.path + "/anim.webp";
    WriteAnimatedWebp(path, c.frames, c.ms);
    const TWebpFrames got = DecodeWebp(path);
    EXPECT_EQ(got.info.loop_count, 0u);
    EXPECT_EQ(int32_t(got.info.canvas_width), c.frames[0].width);
    EXPECT_EQ(int32_t(got.info.canvas_height), c.frames[0].height);
    ASSERT_EQ(got.frames.size(), c.frames.size());
    for (size_t i = 0; i < c.frames.size(); ++i) {
      EXPECT_EQ(got.durations[i], c.ms) << i;
      for (int32_t y = 0; y < c.frames[i].height; ++y)
        for (int32_t x = 0; x < c.frames[i].width; ++x) {
          const uint8_t *want = At(c.frames[i], x, y), *pixel = At(got.frames[i], x, y);
          // A fully transparent pixel may come back with other RGB.
          const size_t compared = want[3] == 0 ? 1 : 4;
          ASSERT_EQ(std::vector<uint8_t>(pixel + 4 - compared, pixel + 4),
                    std::vector<uint8_t>(want + 4 - compared, want + 4))
              << "frame " << i << " at " << x << "," << y;
        }
    }
  }
}

TEST(AnimatedPreviews, FailuresRaiseTheReasonAndLeaveNothing) {
  TScratchDir dir;
  const std::vector<TRgbaImage> frames = FewColours();
  using TWriter = void (*)(const std::string&, const std::vector<TRgbaImage>&, int32_t);
  const struct {
    const char* name;
    TWriter write;
    int32_t tooWide;  // pixels: one more than the format allows
  } writers[] = {{"gif", WriteAnimatedGif, 65536}, {"webp", WriteAnimatedWebp, 16384}};
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    const std::string missing = dir.path + "/no-such-folder/preview." + w.name;
    try {
      w.write(missing, frames, 100);
      ADD_FAILURE() << "no error";
    } catch (const EWriteError& error) {
      EXPECT_STREQ(error.what(), std::strerror(ENOENT));
    }
    EXPECT_FALSE(Exists(dir.path + "/no-such-folder"));
    struct stat info {};
    if (stat("/dev/full", &info) == 0 && S_ISCHR(info.st_mode)) {
      try {
        w.write("/dev/full", {Gradient()}, 100);
        ADD_FAILURE() << "no error";
      } catch (const EWriteError& error) {
        EXPECT_STREQ(error.what(), std::strerror(ENOSPC));
      }
    }
    const std::string path = dir.path + "/bad." + w.name;
    EXPECT_THROW(w.write(path, {Filled(w.tooWide, 1, 0xFF0000FF)}, 100), EWriteError);
    EXPECT_THROW(w.write(path, {}, 100), std::invalid_argument);
    EXPECT_THROW(w.write(path, {Filled(2, 2, 0), Filled(2, 3, 0)}, 100), std::invalid_argument);
    EXPECT_THROW(w.write(path, frames, 0), std::invalid_argument);
    EXPECT_FALSE(Exists(path));
  }
}
