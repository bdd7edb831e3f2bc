// Exports on two threads at once, as a batch runs them: each draws on a surface of its own, so
// two characters exported together write exactly the files each writes alone. Under
// ThreadSanitizer (the tsan preset) this also shows that they share nothing unguarded.
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "model/anim_file.h"
#include "model/imageset.h"
#include "render/export.h"
#include "tests/support/scratch.h"

namespace {
struct TCharacter {
  const char* name;
  int32_t headCell;
  uint8_t torsoRed;
  TSheetKind layout;
  TPreviewKind preview;
  int32_t frameSize;  // 0: the set's cell size x zoom
};

// The sample character in its own look, loaded on the thread that exports it.
TDocument Load(const TCharacter& c) {
  TDocument doc;
  doc.imageset = LoadImageSetFolder(CHARMAKER_DATA_DIR "/imagesets/default", "default");
  doc.look = DefaultLook(doc.imageset);
  doc.look["head"].cell = c.headCell;
  doc.look["torso"].red = c.torsoRed;
  for (const char* anim : {"default", "jump"}) {
    doc.animations.push_back(
        LoadAnimFile(CHARMAKER_DATA_DIR "/animations/" + std::string(anim), anim));
  }
  doc.zoom = 2;
  doc.options.layout = c.layout;
  doc.options.preview = c.preview;
  doc.options.frameSize = c.frameSize;
  return doc;
}

// Every file the export of c into folder wrote, by name.
std::map<std::string, std::vector<uint8_t>> Export(const TCharacter& c, const std::string& folder) {
  const TDocument doc = Load(c);
  const std::string png = folder + "/" + c.name + ".png";
  WriteSheet(doc, png, [](int64_t, int64_t) { return true; });
  std::map<std::string, std::vector<uint8_t>> files;
  for (const std::string& path : ExportFilePaths(doc.animations, png, doc.options)) {
    files[path.substr(folder.size())] = ReadBytes(path);
  }
  return files;
}
}  // namespace

TEST(ExportThreads, TwoCharactersExportedAtOnceWriteWhatEachWritesAlone) {
  // Different looks, layouts, previews and a reduced frame size, so that the two exports take
  // different paths through the drawing and the encoders at the same time.
  const TCharacter characters[2] = {
      {"rows", 0, 255, TSheetKind::Rows, TPreviewKind::Gif, 0},
      {"packed", 1, 90, TSheetKind::Packed, TPreviewKind::Webp, 40},
  };
  TScratchDir alone, together;
  std::map<std::string, std::vector<uint8_t>> expected[2], got[2];
  for (int i = 0; i < 2; ++i) expected[i] = Export(characters[i], alone.path);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < 2; ++i) {
      threads.emplace_back([&, i] { got[i] = Export(characters[i], together.path); });
    }
  }
  for (int i = 0; i < 2; ++i) {
    ASSERT_GE(expected[i].size(), 4u) << characters[i].name << ": sheet, atlas, two previews";
    EXPECT_TRUE(got[i] == expected[i]) << characters[i].name;
  }
}
