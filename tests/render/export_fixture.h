// What the export tests share: a red bar strip at a cell size of 32, animations of one bar bone,
// and reading back the files an export wrote.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "codecs/decode.h"
#include "errors/errors.h"
#include "gtest/gtest.h"
#include "model/state.h"
#include "render/export.h"
#include "tests/support/scratch.h"

namespace export_fixture {
constexpr uint8_t kRed[4] = {255, 0, 0, 255};
constexpr uint8_t kMagenta[4] = {255, 0, 255, 255};
constexpr uint8_t kClear[4] = {0, 0, 0, 0};

// A one-cell strip, 32 x 2 pixels of opaque red: at cell size 32 and zoom 1 a bone one cell
// long draws it unscaled, a 2-pixel line centred on the bone.
inline std::shared_ptr<TImageStrip> RedBar() {
  auto strip = std::make_shared<TImageStrip>();
  strip->cellwidth = 32;
  strip->cellheight = 2;
  strip->serial = NextImageSerial();
  TRgbaImage cell{32, 2, {}};
  for (int i = 0; i < 64; ++i) cell.pixels.insert(cell.pixels.end(), kRed, kRed + 4);
  strip->cells.push_back(cell);
  return strip;
}

// An animation whose frame k holds one horizontal bone "bar" at height rowOf(k) cell units.
inline std::shared_ptr<TAnim> BarAnim(const std::string& name, int frames, float x0, float x1,
                                      float (*rowOf)(int)) {
  auto anim = std::make_shared<TAnim>();
  anim->name = name;
  for (int k = 0; k < frames; ++k) {
    auto frame = std::make_shared<TFrame>();
    frame->num = k;
    frame->joints.reserve(2);
    frame->joints.push_back(TJoint{x0, rowOf(k), 0, nullptr, frame.get(), ""});
    frame->joints.push_back(TJoint{x1, rowOf(k), 1, &frame->joints[0], frame.get(), "bar"});
    anim->framelist.push_back(frame);
  }
  return anim;
}

// Frame k's bar lies at height (k + 1) / 8: rows 4(k + 1) - 1 and 4(k + 1) of a 32-pixel cell.
inline float RowPerFrame(int k) {
  return float(k + 1) / 8;
}

struct ExportTest : testing::Test {
  TScratchDir dir;
  TDocument Doc;  // a fresh document and view for every case
  TView View;
  void SetUp() override {
    Doc.imageset.size = 32;
    Doc.imageset.strips["bar"] = RedBar();
    Doc.look = DefaultLook(Doc.imageset);
  }
  void AddToList(const std::shared_ptr<TAnim>& anim) { Doc.animations.push_back(anim); }
  // Writes Doc's sheet at path; answers the failure's text, or "" once written or cancelled.
  std::string Export(
      const std::string& path, const std::function<bool(int64_t, int64_t)>& progress =
                                   [](int64_t, int64_t) { return true; }) {
    try {
      result = WriteSheet(Doc, path, progress);
    } catch (const EMessage& failure) {
      return failure.what();
    }
    return "";
  }
  TExportResult result;
  static const uint8_t* Pixel(const TRgbaImage& image, int64_t x, int64_t y) {
    return &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
  }
  static TRgbaImage ReadPng(const std::string& path) {
    auto bytes = ReadBytes(path);
    auto image = DecodePng(bytes.data(), bytes.size());
    EXPECT_TRUE(image) << path;
    return image ? *image : TRgbaImage{};
  }
  static nlohmann::json ReadJson(const std::string& path) {
    auto bytes = ReadBytes(path);
    return nlohmann::json::parse(bytes.begin(), bytes.end());
  }
  // The files in the scratch folder, by name relative to it.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path)) {
      names.push_back(std::filesystem::relative(entry.path(), dir.path).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> LeftoverTemporaries() const {
    std::vector<std::string> names;
    for (const std::string& name : Files()) {
      if (std::filesystem::path(name).filename().string().rfind(".charmaker-export", 0) == 0) {
        names.push_back(name);
      }
    }
    return names;
  }
};

inline std::vector<uint8_t> Rgba(const uint8_t* p) {
  return {p[0], p[1], p[2], p[3]};
}

#define EXPECT_PIXEL(image, x, y, rgba)                                     \
  EXPECT_EQ(Rgba(Pixel(image, x, y)), std::vector<uint8_t>(rgba, rgba + 4)) \
      << "pixel (" << (x) << ", " << (y) << ")"
}  // namespace export_fixture
