// The shipped data/ folder must be exactly what the sample generator writes, and its
// animations must only name parts that both sample image sets have.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "codecs/decode.h"
#include "gtest/gtest.h"
#include "model/anim_file.h"
#include "tests/support/scratch.h"
#include "tools/samples.h"

namespace fs = std::filesystem;

namespace {
std::string DataDir() {
  return CHARMAKER_DATA_DIR;
}

std::set<std::string> FilesUnder(const std::string& folder) {
  std::set<std::string> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).generic_string());
  }
  return files;
}

struct TSetEntry {
  std::string file;
  int cells = 0;
};

// setinfo: one size byte, then part name, image file and cell count on three lines each.
std::map<std::string, TSetEntry> ReadSetinfo(const std::string& path, int& size) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  std::map<std::string, TSetEntry> parts;
  size = bytes.empty() ? -1 : bytes[0];
  std::vector<std::string> lines(1);
  for (size_t i = 1; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || bytes[i] == 0) {
      lines.emplace_back();
    } else if (bytes[i] != '\r') {
      lines.back() += char(bytes[i]);
    }
  }
  for (size_t i = 0; i + 2 < lines.size(); i += 3) {
    parts[lines[i]] = TSetEntry{lines[i + 1], std::atoi(lines[i + 2].c_str())};
  }
  return parts;
}

const char* kSets[] = {"default", "robot", "pixel"};
const char* kAnimations[] = {"default", "idle", "run", "jump", "wave"};  // the loops

std::shared_ptr<TAnim> LoadShipped(const std::string& name) {
  return LoadAnimFile(DataDir() + "/animations/" + name, name);
}
}  // namespace

TEST(SamplesTest, GeneratorReproducesTheShippedDataByteForByte) {
  TScratchDir out;
  WriteSampleFiles(out.path);
  std::set<std::string> written = FilesUnder(out.path);
  std::set<std::string> shipped = FilesUnder(DataDir());
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written, shipped) << "data/ is out of date: run make_samples data";
  for (const std::string& file : written) {
    if (!shipped.count(file)) continue;
    EXPECT_TRUE(ReadBytes(out.path + "/" + file) == ReadBytes(DataDir() + "/" + file))
        << file << " differs from what make_samples writes: run make_samples data";
  }
}

TEST(SamplesTest, EveryJointNameIsAPartOfBothSets) {
  std::map<std::string, std::map<std::string, TSetEntry>> sets;
  for (const char* set : kSets) {
    int size = 0;
    sets[set] = ReadSetinfo(DataDir() + "/imagesets/" + set + "/setinfo", size);
    EXPECT_GT(size, 0) << set;
    for (const auto& [part, entry] : sets[set]) {
      EXPECT_TRUE(fs::is_regular_file(DataDir() + "/imagesets/" + set + "/" + entry.file))
          << set << "/" << entry.file;
      EXPECT_GE(entry.cells, 4) << set << "/" << part;
    }
  }
  EXPECT_GE(sets["default"].size(), 8u);

  for (const char* name : kAnimations) {
    auto anim = LoadShipped(name);
    ASSERT_FALSE(anim->framelist.empty()) << name;
    for (const auto& frame : anim->framelist) {
      for (const TJoint& joint : frame->joints) {
        if (!joint.parent || joint.name.empty()) continue;
        for (const char* set : kSets) {
          EXPECT_TRUE(sets[set].count(joint.name))
              << name << " uses " << joint.name << ", which set " << set << " lacks";
        }
      }
    }
  }
}

// Each animation loops without a jump: the step from the last frame back to the first is
// no larger than the steps within the loop, and bones keep their length.
TEST(SamplesTest, AnimationsAreSmoothLoopsOnOneSkeleton) {
  auto walk = LoadShipped("default");
  EXPECT_GE(walk->framelist.size(), 8u);
  EXPECT_LE(walk->framelist.size(), 16u);
  const auto& skeleton = walk->framelist[0]->joints;
  auto length = [](const TJoint& j) { return std::hypot(j.x - j.parent->x, j.y - j.parent->y); };
  for (const char* name : kAnimations) {
    auto anim = LoadShipped(name);
    size_t count = anim->framelist.size();
    ASSERT_GE(count, 8u) << name;
    for (size_t i = 0; i < skeleton.size(); ++i) {
      auto joint = [&](size_t k) -> const TJoint& {
        return anim->framelist[k % count]->joints.at(i);
      };
      auto step = [&](size_t k) {
        return std::hypot(joint(k + 1).x - joint(k).x, joint(k + 1).y - joint(k).y);
      };
      float largest = 0;
      for (size_t k = 0; k + 1 < count; ++k) largest = std::max(largest, step(k));
      EXPECT_LE(step(count - 1), largest * 1.25f + 1e-3f) << name << " joint " << i;
      for (size_t k = 0; k < count; ++k) {
        const TJoint& j = joint(k);
        EXPECT_EQ(j.name, skeleton[i].name) << name << " joint " << i;
        EXPECT_TRUE(j.x >= 0 && j.x <= 1 && j.y >= -0.02f && j.y <= 1)
            << name << " frame " << k << " joint " << i << " leaves the cell";
        if (j.parent) {
          EXPECT_NEAR(length(j), length(skeleton[i]), 1e-4f) << name << " joint " << i;
        }
      }
    }
  }
}

// Every strip decodes in its own format to whole cells; the robot's JPEG plates are opaque
// and the character's PNG cells have transparent corners. Skipped only in a build that has
// no image decoder at all.
TEST(SamplesTest, EveryStripDecodesInItsFormat) {
  int decoded = 0, total = 0;
  std::vector<std::string> failures;
  for (const char* set : kSets) {
    int size = 0;
    for (const auto& [part, entry] :
         ReadSetinfo(DataDir() + "/imagesets/" + set + "/setinfo", size)) {
      std::string path = DataDir() + "/imagesets/" + set + "/" + entry.file;
      std::vector<uint8_t> bytes = ReadBytes(path);
      ++total;
      auto image = DecodeImage(bytes.data(), bytes.size());
      if (!image) {
        failures.push_back(path);
        continue;
      }
      ++decoded;
      EXPECT_EQ(image->width % entry.cells, 0) << path;
      bool jpeg = entry.file.ends_with(".jpg");
      uint8_t cornerAlpha = image->pixels[3];
      if (jpeg) {
        EXPECT_EQ(cornerAlpha, 255) << path;
      }
      if (std::string(set) == "default") {
        EXPECT_EQ(cornerAlpha, 0) << path;
      }
    }
  }
  if (decoded == 0) GTEST_SKIP() << "no image decoder in this build";
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << total << " strips failed, first "
                                << failures.front();
}

// The pixel set stays pixel art: hard edges only (no partial alpha), and each cell about as
// long as its bone at the set's size, so that Zoom 1 shows each artwork pixel once and larger
// zooms show it as a square.
TEST(SamplesTest, PixelSetIsHardEdgedAtAboutOnePixelPerPixel) {
  const std::string folder = DataDir() + "/imagesets/pixel/";
  int size = 0;
  auto parts = ReadSetinfo(folder + "setinfo", size);
  ASSERT_GT(size, 0);
  std::map<std::string, float> bones;  // part -> bone length in cell units
  auto walk = LoadShipped("default");
  for (const TJoint& joint : walk->framelist[0]->joints) {
    if (joint.parent && !joint.name.empty()) {
      bones[joint.name] = std::hypot(joint.x - joint.parent->x, joint.y - joint.parent->y);
    }
  }
  for (const auto& [part, entry] : parts) {
    std::vector<uint8_t> bytes = ReadBytes(folder + entry.file);
    auto image = DecodeImage(bytes.data(), bytes.size());
    if (!image) GTEST_SKIP() << "no PNG decoder in this build";
    for (size_t i = 3; i < image->pixels.size(); i += 4) {
      ASSERT_TRUE(image->pixels[i] == 0 || image->pixels[i] == 255) << part << " has soft edges";
    }
    ASSERT_TRUE(bones.count(part)) << part;
    float bone = bones[part] * float(size);
    float cell = float(image->width / entry.cells);
    EXPECT_NEAR(cell / bone, 1.0f, 0.2f) << part << ": cell " << cell << " px, bone " << bone;
  }
}

// The pose drawings are made in: each bone level or upright and a whole number of pixels long
// at every sample set's cell size, and no two bones of one part overlapping, so that every part
// can be painted on its own.
TEST(SamplesTest, DrawingPoseHasLevelWholePixelBonesApart) {
  auto tpose = LoadShipped("tpose");
  ASSERT_EQ(tpose->framelist.size(), 1u);
  std::map<std::string, std::vector<const TJoint*>> bones;
  for (const TJoint& joint : tpose->framelist[0]->joints) {
    if (!joint.parent || joint.name.empty()) continue;
    bones[joint.name].push_back(&joint);
    for (double size : {240.0, 36.0}) {
      double dx = size * joint.x - size * joint.parent->x;
      double dy = size * joint.y - size * joint.parent->y;
      EXPECT_TRUE(std::abs(dx) < 1e-3 || std::abs(dy) < 1e-3) << joint.name << " is slanted";
      for (double v : {size * joint.x, size * joint.y, std::hypot(dx, dy)})
        EXPECT_NEAR(v, std::round(v), 1e-3) << joint.name << " at size " << size;
    }
  }
  EXPECT_EQ(bones.size(), 8u);
  // Each bone's cell as a box, as thick across the bone as the thickest limb cell (a leg's 26
  // pixels of 240); boxes of one part may touch but not overlap.
  const float half = 13.0f / 240;
  auto box = [&](const TJoint* j) {
    bool level = std::abs(j->y - j->parent->y) < 1e-4f;
    float across = level ? 0 : half, down = level ? half : 0;
    return std::array<float, 4>{
        std::min(j->x, j->parent->x) - across, std::min(j->y, j->parent->y) - down,
        std::max(j->x, j->parent->x) + across, std::max(j->y, j->parent->y) + down};
  };
  for (const auto& [part, joints] : bones) {
    for (size_t i = 0; i < joints.size(); ++i) {
      for (size_t k = i + 1; k < joints.size(); ++k) {
        auto a = box(joints[i]), b = box(joints[k]);
        float overlapx = std::min(a[2], b[2]) - std::max(a[0], b[0]);
        float overlapy = std::min(a[3], b[3]) - std::max(a[1], b[1]);
        EXPECT_FALSE(overlapx > 1e-4f && overlapy > 1e-4f) << part << " bones overlap";
      }
    }
  }
}
