// The files written beside a sheet: the Godot resource agrees with the sheet and its atlas, the
// animated previews hold the sheet's frames, and the whole set is written or none of it.
#include <gif_lib.h>
#include <webp/demux.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "render/export.h"
#include "tests/render/export_fixture.h"
#include "tests/render/godot_reader.h"

using namespace export_fixture;
using nlohmann::json;

namespace {
// What the atlas says of the sheet, read back as the description the Godot file is checked
// against: a second, independent reading of what the export wrote.
TSheetInfo InfoFromAtlas(const json& atlas) {
  TSheetInfo info;
  info.image = atlas["meta"]["image"];
  info.width = atlas["meta"]["size"]["w"];
  info.height = atlas["meta"]["size"]["h"];
  for (const json& tag : atlas["meta"]["frameTags"]) {
    TSheetAnimation animation{tag["name"], {}};
    for (const json& key : atlas["animations"][tag["name"].get<std::string>()]) {
      const json& entry = atlas["frames"][key.get<std::string>()];
      const json &r = entry["frame"], &place = entry["spriteSourceSize"];
      animation.frames.push_back(
          {{r["x"], r["y"], r["w"], r["h"]}, place["x"], place["y"], entry["trimmed"]});
      info.frameSide = entry["sourceSize"]["w"];
      info.frameMs = entry["duration"];
    }
    info.animations.push_back(animation);
  }
  return info;
}

std::string Text(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

struct TGifFile {
  GifFileType* gif = nullptr;
  explicit TGifFile(const std::string& path) {
    int error = 0;
    gif = DGifOpenFileName(path.c_str(), &error);
    if (gif && DGifSlurp(gif) != GIF_OK) ADD_FAILURE() << GifErrorString(gif->Error);
  }
  ~TGifFile() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

struct TWebpFrames {
  int32_t width = 0, height = 0;
  std::vector<TRgbaImage> frames;
  std::vector<int> durations;  // milliseconds
};

TWebpFrames DecodeWebp(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  TWebpFrames out;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (!decoder) {
    ADD_FAILURE() << path << " is not a WebP file";
    return out;
  }
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  out.width = int32_t(info.canvas_width), out.height = int32_t(info.canvas_height);
  for (int previous = 0; WebPAnimDecoderHasMoreFrames(decoder);) {
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder, &canvas, &timestamp)) break;
    out.frames.push_back(
        {out.width, out.height, {canvas, canvas + size_t(out.width) * out.height * 4}});
    out.durations.push_back(timestamp - previous);
    previous = timestamp;
  }
  WebPAnimDecoderDelete(decoder);
  return out;
}

// Cell k of row `row` of a rows sheet without padding.
TRgbaImage Cell(const TRgbaImage& sheet, int32_t side, int32_t k, int32_t row) {
  TRgbaImage cell{side, side, {}};
  for (int32_t y = 0; y < side; ++y) {
    const uint8_t* from = ExportTest::Pixel(sheet, k * side, row * side + y);
    cell.pixels.insert(cell.pixels.end(), from, from + size_t(side) * 4);
  }
  return cell;
}

struct ExportFilesTest : ExportTest {
  void SetUp() override {
    ExportTest::SetUp();
    AddToList(BarAnim("walk", 3, 0, 1, RowPerFrame));
    AddToList(BarAnim("sub/jump", 2, 0.2f, 0.8f, [](int k) { return 0.3f + 0.3f * float(k); }));
    AddToList(BarAnim("walk", 1, 0, 1, RowPerFrame));  // the same name again: "walk 2"
    Doc.options.frameSize = 24;
    Doc.options.godot = true;
  }
};
}  // namespace

// The resource beside every sheet passes the reader's checks against what its atlas says, in
// every layout; its texture is the PNG beside it. An animation without frames is in no file:
// no row, no atlas entry, no Godot animation.
TEST_F(ExportFilesTest, TheGodotResourceAgreesWithEverySheet) {
  AddToList(std::make_shared<TAnim>(TAnim{{}, "still", ""}));
  struct Case {
    const char* name;
    TSheetKind layout;
    bool split;
    size_t sheets;
  } cases[] = {
      {"rows", TSheetKind::Rows, false, 1},
      {"packed", TSheetKind::Packed, false, 1},
      {"split", TSheetKind::Packed, true, 3},
      {"split rows", TSheetKind::Rows, true, 3},
  };
  for (const Case& c : cases) {
    Doc.options.layout = c.layout;
    Doc.options.split = c.split;
    ASSERT_EQ(Export(dir.path + "/" + c.name + ".png"), "") << c.name;
    ASSERT_EQ(result.sheets.size(), c.sheets) << c.name;
    for (const TWrittenSheet& sheet : result.sheets) {
      EXPECT_EQ(sheet.godot, sheet.png.substr(0, sheet.png.size() - 4) + ".tres");
      const TSheetInfo info = InfoFromAtlas(ReadJson(sheet.atlas));
      EXPECT_EQ(info.image, std::filesystem::path(sheet.png).filename().string());
      EXPECT_EQ(SpriteFramesProblems(Text(sheet.godot), info), std::vector<std::string>{})
          << c.name << ": " << sheet.godot;
      EXPECT_EQ(Text(sheet.godot).find("still"), std::string::npos) << c.name;
      EXPECT_FALSE(ReadJson(sheet.atlas)["animations"].contains("still")) << c.name;
    }
    if (c.layout == TSheetKind::Rows && !c.split) {
      EXPECT_EQ(result.sheets[0].height, 3 * 24);
    }
  }
}

// One preview per animation with frames, named as split names its sheets, each frame the
// export's frame size and duration; WebP keeps the sheet's cells exactly.
TEST_F(ExportFilesTest, PreviewsHoldEveryAnimationsFramesAtTheFrameSize) {
  Doc.options.frameMs = 70;
  AddToList(std::make_shared<TAnim>(TAnim{{}, "still", ""}));  // no frames: no preview
  const std::vector<std::string> names = {"walk", "sub_jump", "walk 2"};
  const std::vector<int> frames = {3, 2, 1};

  Doc.options.preview = TPreviewKind::Webp;
  ASSERT_EQ(Export(dir.path + "/hero.png"), "");
  const TRgbaImage sheet = ReadPng(dir.path + "/hero.png");
  ASSERT_EQ(result.sheets[0].previews.size(), 3u);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = dir.path + "/hero-" + names[i] + ".webp";
    EXPECT_EQ(result.sheets[0].previews[i].path, path);
    EXPECT_EQ(result.sheets[0].previews[i].frames, frames[i]);
    const TWebpFrames webp = DecodeWebp(path);
    EXPECT_EQ(webp.width, 24);
    EXPECT_EQ(webp.height, 24);
    ASSERT_EQ(webp.frames.size(), size_t(frames[i])) << path;
    for (int k = 0; k < frames[i]; ++k) {
      // One frame may be written as a still picture, which has no duration.
      if (frames[i] > 1) {
        EXPECT_EQ(webp.durations[size_t(k)], 70);
      }
      EXPECT_EQ(webp.frames[size_t(k)].pixels, Cell(sheet, 24, k, int32_t(i)).pixels)
          << path << " frame " << k;
    }
  }

  Doc.options.preview = TPreviewKind::Gif;
  Doc.options.layout = TSheetKind::Packed;
  ASSERT_EQ(Export(dir.path + "/packed.png"), "");
  for (size_t i = 0; i < names.size(); ++i) {
    TGifFile gif(dir.path + "/packed-" + names[i] + ".gif");
    ASSERT_NE(gif.gif, nullptr) << names[i];
    EXPECT_EQ(gif.gif->SWidth, 24);
    EXPECT_EQ(gif.gif->SHeight, 24);
    ASSERT_EQ(gif.gif->ImageCount, frames[i]) << names[i];
    for (int k = 0; k < frames[i]; ++k) {
      GraphicsControlBlock control{};
      DGifSavedExtensionToGCB(gif.gif, k, &control);
      EXPECT_EQ(control.DelayTime, 7) << names[i] << " frame " << k;  // hundredths of a second
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/packed-still.gif"));
}

// A failure moving any one file of the set into place leaves none of the new files behind and
// every file of the set before it as it was.
TEST_F(ExportFilesTest, AFailureWithAnyFileKeepsTheWholeSetAsItWas) {
  Doc.options.preview = TPreviewKind::Gif;
  const std::vector<std::string> set = {"hero.png",      "hero.json",         "hero.tres",
                                        "hero-walk.gif", "hero-sub_jump.gif", "hero-walk 2.gif"};
  for (const std::string& blocked : set) {
    std::filesystem::remove_all(dir.path);
    std::filesystem::create_directories(dir.path);
    for (const std::string& name : set) dir.Write(name, "the older " + name);
    // A folder that is not empty cannot be replaced by a file.
    std::filesystem::remove(dir.path + "/" + blocked);
    dir.Write(blocked + "/keep", std::string("x"));
    const std::string failure = Export(dir.path + "/hero.png");
    EXPECT_EQ(failure.rfind("Cannot write file '", 0), 0u) << blocked << ": " << failure;
    for (const std::string& name : set) {
      if (name == blocked) continue;
      EXPECT_EQ(Text(dir.path + "/" + name), "the older " + name) << "blocking " << blocked;
    }
    EXPECT_EQ(Files().size(), set.size() + 1) << "blocking " << blocked;
    EXPECT_EQ(LeftoverTemporaries(), std::vector<std::string>{}) << "blocking " << blocked;
  }
}

// Previews whose frames cannot be held in memory are refused before anything is drawn. The
// message names the animation as the list shows it and rounds the size up.
TEST_F(ExportFilesTest, PreviewsBeyondMemoryAreRefusedBeforeAnyFile) {
  struct Case {
    int frames, frameSize;
    std::string text;
  } cases[] = {
      {17, 4096,
       "Cannot make the animated previews: the 17 frames of 'zo\u00eb' at 4096 pixels would take "
       "1088 MiB, more than 256 MiB. A smaller frame size would help."},
      {68, 1000,  // 272,000,000 bytes: 259.4 MiB
       "Cannot make the animated previews: the 68 frames of 'zo\u00eb' at 1000 pixels would take "
       "260 MiB, more than 256 MiB. A smaller frame size would help."},
  };
  for (const Case& c : cases) {
    Doc.animations = {BarAnim("zo\u00eb", c.frames, 0, 1, RowPerFrame)};
    Doc.options.frameSize = c.frameSize;
    Doc.options.layout = TSheetKind::Packed;  // rows would be refused for its band first
    Doc.options.preview = TPreviewKind::Webp;
    EXPECT_EQ(Export(dir.path + "/huge.png"), c.text);
    EXPECT_EQ(Files(), std::vector<std::string>{});
  }
}

// Every file names an animation as the list shows it, in every layout: a slash or a backslash
// changes only the file names of split sheets. The PNG's name keeps its backslash too.
TEST_F(ExportFilesTest, NamesAreKeptExactlyInEveryFile) {
  Doc.animations = {BarAnim("sub/walk", 2, 0, 1, RowPerFrame),
                    BarAnim("sub_walk", 1, 0, 1, RowPerFrame),
                    BarAnim("back\\slash", 1, 0, 1, RowPerFrame)};
  const std::set<std::string> names = {"sub/walk", "sub_walk", "back\\slash"};
  struct Case {
    const char* name;
    TSheetKind layout;
    bool split;
  } cases[] = {{"rows", TSheetKind::Rows, false},
               {"packed", TSheetKind::Packed, false},
               {"split", TSheetKind::Packed, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc.options.layout = c.layout;
    Doc.options.split = c.split;
    ASSERT_EQ(Export(dir.path + "/my\\" + c.name + ".png"), "");
    std::set<std::string> found;
    for (const TWrittenSheet& sheet : result.sheets) {
      const json atlas = ReadJson(sheet.atlas);
      EXPECT_EQ(atlas["meta"]["image"], std::filesystem::path(sheet.png).filename().string());
      EXPECT_EQ(atlas["meta"]["image"].get<std::string>().rfind(std::string("my\\") + c.name, 0),
                0u);
      for (const auto& [name, frames] : atlas["animations"].items()) found.insert(name);
      EXPECT_EQ(SpriteFramesProblems(Text(sheet.godot), InfoFromAtlas(atlas)),
                std::vector<std::string>{});
    }
    EXPECT_EQ(found, names);
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/my\\split-sub_walk.png"));
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/my\\split-sub_walk 2.png"));
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/my\\split-back\\slash.png"));
}
