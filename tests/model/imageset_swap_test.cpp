// A set replaced while it is read (an export running while an import replaces the set) is
// read wholly old or wholly new, never part of each.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "codecs/png_writer.h"
#include "errors/errors.h"
#include "gtest/gtest.h"
#include "model/imageset.h"
#include "os/save_folder.h"
#include "tests/support/scratch.h"

namespace {
constexpr int kParts = 24;

// The whole set, every strip one pixel of grey level.
void WriteSet(const std::string& folder, uint8_t level) {
  TSaveFolder out(folder);
  std::string setinfo(1, '\x08');
  for (int i = 0; i < kParts; ++i)
    setinfo += "p" + std::to_string(i) + "\np" + std::to_string(i) + ".png\n1\n";
  out.Write("setinfo", {setinfo.begin(), setinfo.end()});
  std::vector<uint8_t> png = EncodePng(TRgbaImage{1, 1, {level, level, level, 255}});
  for (int i = 0; i < kParts; ++i) out.Write("p" + std::to_string(i) + ".png", png);
  out.Commit();
}
}  // namespace

TEST(ImageSetSwapTest, ASetReplacedWhileReadIsReadWhollyOldOrWhollyNew) {
  TScratchDir dir;
  const std::string folder = dir.path + "/knight";
  WriteSet(folder, 0);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 1; !done; ++i) WriteSet(folder, uint8_t(i % 2 ? 200 : 0));
  });
  int loads = 0, mixed = 0, failed = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < end && loads < 2000) {
    ++loads;
    try {
      TImageSet set = LoadImageSetFolder(folder, "knight");
      ASSERT_EQ(set.strips.size(), size_t(kParts));
      uint8_t first = set.strips.begin()->second->cells[0].pixels[0];
      for (const auto& [part, strip] : set.strips)
        if (strip->cells[0].pixels[0] != first) {
          ++mixed;
          break;
        }
    } catch (const EMessage&) {
      ++failed;
    }
  }
  done = true;
  writer.join();
  EXPECT_EQ(mixed, 0) << "of " << loads << " loads";
  EXPECT_LT(failed, loads / 10 + 1) << "of " << loads << " loads";
}
