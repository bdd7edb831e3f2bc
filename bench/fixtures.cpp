/*
 * Makes documents, poses and scratch folders for the benchmarks. PartName ties them together:
 * MakeBenchDocument keys strips and tints by it and MakePoseFrame names joints with it, so the
 * names match only while a pose's part count does not exceed the document's.
 */
#include "bench/fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace {
std::string PartName(int32_t part) {
  char name[16];
  std::snprintf(name, sizeof name, "part%02d", int(part));
  return name;
}

TImageStrip SoftSquareStrip(int32_t size, uint8_t red, uint8_t green, uint8_t blue) {
  TRgbaImage cell{size, size, std::vector<uint8_t>(size_t(size) * size * 4)};
  for (int32_t v = 0; v < size; ++v) {
    for (int32_t u = 0; u < size; ++u) {
      // Distance to the nearest edge in pixels. Alpha climbs by 32 per pixel: rim 0 is clear, rim
      // 3 gives 96 and rim 8 is opaque, so a cell under 17 pixels has no opaque middle.
      int32_t rim = std::min(std::min(u, v), std::min(size - 1 - u, size - 1 - v));
      uint8_t* p = &cell.pixels[(size_t(v) * size + u) * 4];
      p[0] = uint8_t(red ^ (u * 4)), p[1] = uint8_t(green ^ (v * 4)), p[2] = blue;
      p[3] = uint8_t(rim >= 8 ? 255 : rim * 32);
    }
  }
  TImageStrip strip;
  strip.cellwidth = size;
  strip.cellheight = size;
  strip.cells.push_back(std::move(cell));
  strip.serial = NextImageSerial();
  return strip;
}
}  // namespace

TDocument MakeBenchDocument(int32_t parts, int32_t cellsize, int32_t setSize) {
  TDocument doc;
  std::mt19937 random(7);
  for (int32_t part = 0; part < parts; ++part) {
    doc.imageset.strips[PartName(part)] = std::make_shared<TImageStrip>(
        SoftSquareStrip(cellsize, uint8_t(random()), uint8_t(random()), uint8_t(random())));
  }
  doc.imageset.size = setSize;
  doc.look = DefaultLook(doc.imageset);
  for (int32_t part = 0; part < parts; ++part) {
    TPartLook& look = doc.look[PartName(part)];
    look.red = uint8_t(96 + random() % 160);
    look.green = uint8_t(96 + random() % 160);
    look.blue = uint8_t(96 + random() % 160);
  }
  return doc;
}

std::shared_ptr<TFrame> MakePoseFrame(int32_t bones, int32_t parts, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> turn(-3.14159265f, 3.14159265f);
  std::uniform_real_distribution<float> reach(0.1f, 0.25f);
  auto frame = std::make_shared<TFrame>();
  // Sized once for the root and its bones, because parent pointers lead into this container and
  // later growth could move the joints.
  frame->joints.resize(size_t(bones) + 1);
  for (size_t j = 0; j < frame->joints.size(); ++j) {
    TJoint& joint = frame->joints[j];
    joint.id = int32_t(j);
    joint.frame = frame.get();
    joint.x = joint.y = 0.5f;
    // The root keeps no parent and no name. For the others random() % j gives an index below j, so
    // no cycle can form.
    if (j == 0) continue;
    // A limb of a tenth to a quarter of the cell, at any angle, kept inside the cell.
    TJoint& parent = frame->joints[random() % j];
    float angle = turn(random), length = reach(random);
    joint.parent = &parent;
    joint.x = std::clamp(parent.x + length * std::cos(angle), 0.02f, 0.98f);
    joint.y = std::clamp(parent.y + length * std::sin(angle), 0.02f, 0.98f);
    joint.name = PartName(int32_t(j - 1) % parts);
  }
  return frame;
}

std::shared_ptr<TAnim> MakePoseAnim(const std::string& name, int32_t frames, int32_t bones,
                                    int32_t parts, uint32_t seed) {
  auto anim = std::make_shared<TAnim>();
  anim->name = name;
  for (int32_t k = 0; k < frames; ++k) {
    // Seed 1 takes 7919, 7920 and on, and seed 2 starts at 15838, so neighbouring seeds share no
    // frames up to 7919 frames.
    anim->framelist.push_back(MakePoseFrame(bones, parts, seed * 7919u + uint32_t(k)));
    anim->framelist.back()->num = k;
  }
  return anim;
}

TBenchDir::TBenchDir() {
  // mkdtemp replaces the X's in place, so pattern then holds the real folder's name.
  std::string pattern = (std::filesystem::temp_directory_path() / "charmaker-bench-XXXXXX");
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
  path = pattern;
}

TBenchDir::~TBenchDir() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}
