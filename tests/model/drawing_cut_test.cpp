// A drawing made here, pixel by pixel, cut by the rule: each part's art lands in its cell where
// the rule says, and everything left out is named.
#include <filesystem>

#include "codecs/ora.h"
#include "errors/errors.h"
#include "gtest/gtest.h"
#include "model/anim_file.h"
#include "model/drawing_import.h"
#include "model/drawing_layers.h"
#include "os/files.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {
TOraLayer Pixel(const std::string& name, std::vector<std::string> groups, int32_t x, int32_t y,
                std::array<uint8_t, 4> colour, double opacity = 1) {
  TOraLayer layer;
  layer.name = name;
  layer.groups = std::move(groups);
  layer.x = x, layer.y = y;
  layer.opacity = opacity;
  layer.compositeop = "svg:src-over";
  layer.image = {1, 1, {colour.begin(), colour.end()}};
  return layer;
}

std::array<uint8_t, 4> At(const TCutPart& part, int32_t x, int32_t y) {
  const uint8_t* p = &part.strip.pixels[(size_t(y) * size_t(part.strip.width) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

const TCutPart* Find(const TCutResult& cut, const std::string& part) {
  for (const TCutPart& p : cut.parts)
    if (p.part == part) return &p;
  return nullptr;
}

constexpr std::array<uint8_t, 4> kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255},
    kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};
}  // namespace

// The sample pose at cell size 36, scale 1: a 72-pixel canvas. The far upper arm runs from
// the shoulder (36, 33) left to the elbow (30, 33); the head from the neck (36, 30) up to the
// crown (36, 24).
TEST(DrawingCutTest, ArtLandsInItsCellsWhereTheRuleSaysAndWhatIsLeftOutIsNamed) {
  auto tpose = LoadAnimFile(CHARMAKER_DATA_DIR "/animations/tpose", "tpose");
  const TFrame& pose = *tpose->framelist[0];
  TOraDrawing drawing;
  drawing.width = drawing.height = 72;
  drawing.layers = {
      Pixel("upperarm", {"cell 0"}, 31, 32, kRed),
      Pixel("upperarm", {"cell 0"}, 40, 33, kGreen),  // on the near arm: not the arm chosen
      Pixel("upperarm", {"outfits", "cell 1"}, 33, 34, kBlue),
      Pixel("head", {}, 36, 27, kWhite, 0.5),
      Pixel("torso", {}, 36, 35, kWhite),
      Pixel("sketch", {}, 10, 10, kWhite),
      Pixel("\xe5\xa4\xb4", {}, 10, 10, kWhite),  // a CJK name: no part can have it
      Pixel("foot", {}, 100000, 40, kWhite),
  };
  drawing.layers[3].compositeop = "svg:multiply";
  drawing.layers[4].visible = false;

  TSortedLayers sorted = SortLayers(std::move(drawing), PartsOfPose(pose));
  TCutResult cut = CutDrawing(sorted.art, {&pose, 36, 1});

  // Along the bone from the shoulder, across it on the side the cell's lower rows face (up,
  // for a bone pointing left): red 4.5 along and 0.5 across, blue 2.5 along and 1.5 below.
  const TCutPart* arm = Find(cut, "upperarm");
  ASSERT_TRUE(arm);
  EXPECT_EQ(arm->cells, 2);
  EXPECT_EQ(arm->length, 6);
  EXPECT_EQ(arm->thickness, 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      auto expected = x == 4 && y == 2 ? kRed : x == 6 + 2 && y == 0 ? kBlue : kClear;
      EXPECT_EQ(At(*arm, x, y), expected) << x << ", " << y;
    }
  const TCutPart* head = Find(cut, "head");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->thickness, 2);
  EXPECT_EQ(At(*head, 2, 1), (std::array<uint8_t, 4>{255, 255, 255, 128}));
  EXPECT_FALSE(Find(cut, "torso"));
  EXPECT_FALSE(Find(cut, "foot"));

  std::vector<std::string> notes = sorted.notes;
  notes.insert(notes.end(), cut.notes.begin(), cut.notes.end());
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "Layers of part 'upperarm' in cell 0 are merged in stack order.",
                       "Left out hidden layers: 'torso'.",
                       "Left out layers that name no part of the pose: 'sketch'.",
                       "Left out layers whose names cannot be part names (characters up to "
                       "U+00FF only): '\xe5\xa4\xb4'.",
                       "Layers lying wholly outside the canvas: 'foot'.",
                       "Layers drawn as normal, not with their blending mode: 'head'.",
                       "Part 'foot' has no visible pixels; it is left out.",
                       "Part 'upperarm' loses 1 of its 3 visible pixels (33%), outside its "
                       "rectangle: 1 nearer another of its bones than the one it is cut from, "
                       "(36, 33) to (30, 33).",
                   }));
}

// Art past the joints cannot be kept (a cell runs from the parent joint to the joint): the
// note says how much lies where, so that the artist can move it.
TEST(DrawingCutTest, ArtBeyondTheRectangleIsCountedByWhereItLies) {
  auto tpose = LoadAnimFile(CHARMAKER_DATA_DIR "/animations/tpose", "tpose");
  const TFrame& pose = *tpose->framelist[0];
  TOraDrawing drawing;
  drawing.width = drawing.height = 72;
  // The head runs from the neck (36, 30) up to the crown (36, 24).
  drawing.layers = {Pixel("head", {}, 36, 27, kWhite), Pixel("head", {}, 36, 20, kWhite),
                    Pixel("head", {}, 35, 21, kWhite), Pixel("head", {}, 36, 31, kWhite)};
  TSortedLayers sorted = SortLayers(std::move(drawing), PartsOfPose(pose));
  TCutResult cut = CutDrawing(sorted.art, {&pose, 36, 1});
  ASSERT_EQ(cut.notes.size(), 1u);
  EXPECT_EQ(cut.notes[0],
            "Part 'head' loses 3 of its 4 visible pixels (75%), outside its rectangle: 2 past its "
            "joint at (36, 24), 1 before its parent joint at (36, 30). A cell runs from the parent "
            "joint to the joint, as the rectangles of the template's skeleton guide show; across "
            "the bone it may be as thick as the art needs.");
}

// Art on both arms in each arm part's layer: the whole arm comes from the side where most of
// the arm's art lies, not the upper arm from one side and the lower arm from the other.
TEST(DrawingCutTest, ALimbsPartsAreCutFromOneSide) {
  auto tpose = LoadAnimFile(CHARMAKER_DATA_DIR "/animations/tpose", "tpose");
  const TFrame& pose = *tpose->framelist[0];
  TOraDrawing drawing;
  drawing.width = drawing.height = 72;
  // Near arm: shoulder (36, 33), elbow (42, 33), wrist (48, 33), fingertips (51, 33); the far
  // arm mirrors it to the left. Most of the lower arm's art is on the far arm, most of the
  // whole arm's on the near one.
  drawing.layers = {
      Pixel("upperarm", {}, 38, 32, kRed),  Pixel("upperarm", {}, 40, 32, kRed),
      Pixel("upperarm", {}, 33, 32, kRed),  Pixel("lowerarm", {}, 45, 32, kBlue),
      Pixel("lowerarm", {}, 26, 32, kBlue), Pixel("lowerarm", {}, 28, 32, kBlue),
      Pixel("hand", {}, 49, 32, kGreen),
  };
  TSortedLayers sorted = SortLayers(std::move(drawing), PartsOfPose(pose));
  TCutResult cut = CutDrawing(sorted.art, {&pose, 36, 1});
  const TCutPart* lower = Find(cut, "lowerarm");
  ASSERT_TRUE(lower);
  EXPECT_EQ(At(*lower, 3, 0), kBlue);  // 3.5 pixels from the near elbow
  EXPECT_EQ(cut.notes, (std::vector<std::string>{
                           "Part 'lowerarm' loses 2 of its 3 visible pixels (67%), outside its "
                           "rectangle: 2 nearer another of its bones than the one it is cut "
                           "from, (42, 33) to (48, 33).",
                           "Part 'upperarm' loses 1 of its 3 visible pixels (33%), outside its "
                           "rectangle: 1 nearer another of its bones than the one it is cut "
                           "from, (36, 33) to (42, 33).",
                       }));
}

TEST(DrawingCutTest, CellGroupsAreNamedCellAndAPlainNumber) {
  for (auto [name, cell] : std::vector<std::pair<std::string, int32_t>>{{"cell 0", 0},
                                                                        {"cell 12", 12},
                                                                        {"cell 999", 999},
                                                                        {"cell 1000", -1},
                                                                        {"Cell 1", -1},
                                                                        {"cell -1", -1},
                                                                        {"cell 1 ", -1},
                                                                        {"cell", -1},
                                                                        {"cell x", -1}})
    EXPECT_EQ(CellOfGroup(name), cell) << name;
}

// Names as artists mistype them: groups almost named as cell groups are noted (their layers
// stay in cell 0), a layer name with a control character names no part, and long lists of
// names are cut short.
TEST(DrawingCutTest, MisnamedGroupsAndControlCharactersAreNotedAndLongListsCut) {
  auto tpose = LoadAnimFile(CHARMAKER_DATA_DIR "/animations/tpose", "tpose");
  const TFrame& pose = *tpose->framelist[0];
  TOraDrawing drawing;
  drawing.width = drawing.height = 72;
  drawing.notes = {"From the reader."};
  for (const char* group : {"Cell 1", "cell1", "cell 1 ", "cell_2", "outfits", "Cell 1"})
    drawing.layers.push_back(Pixel("upperarm", {group}, 31, 32, kRed));
  drawing.layers.push_back(Pixel("head\x01x", {}, 36, 27, kWhite));
  drawing.layers.push_back(Pixel("head\xc2\x85", {}, 36, 27, kWhite));  // U+0085, next line
  for (int i = 0; i < 9990; ++i) {
    drawing.layers.push_back(Pixel("line\n" + std::to_string(i), {}, 0, 0, kWhite));
    drawing.layers.back().visible = false;
  }
  TSortedLayers sorted = SortLayers(std::move(drawing), PartsOfPose(pose));
  EXPECT_EQ(sorted.art.count("head"), 0u);
  ASSERT_EQ(sorted.art.count("upperarm"), 1u);
  EXPECT_EQ(sorted.art["upperarm"].size(), 1u);  // all in cell 0
  EXPECT_EQ(sorted.notes,
            (std::vector<std::string>{
                "From the reader.",
                "Layers of part 'upperarm' in cell 0 are merged in stack order.",
                "Left out hidden layers: 'line\\x0a0', 'line\\x0a1', 'line\\x0a2', "
                "'line\\x0a3', 'line\\x0a4', 'line\\x0a5', 'line\\x0a6', 'line\\x0a7', "
                "'line\\x0a8', 'line\\x0a9', ... and 9,980 more.",
                "Left out layers whose names hold control characters: 'head\\x01x', "
                "'head\\u0085'.",
                "Groups named almost as cell groups are not cell groups (a cell group is named "
                "'cell N' exactly, N from 0 to 999), so their layers are in cell 0 or the cell "
                "around them: 'Cell 1', 'cell1', 'cell 1 ', 'cell_2'.",
            }));
}

// Drawings that cannot become a set are refused with the file and the reason, and no set
// folder is made or changed.
TEST(DrawingImportTest, HostileDrawingsWriteNothing) {
  TScratchDir root;
  fs::copy(CHARMAKER_DATA_DIR "/animations", root.path + "/animations");
  const std::string kept = root.Write("imagesets/kept/setinfo", std::string("\x24"));
  TOraNode arm;
  arm.name = "upperarm";
  arm.x = 31, arm.y = 32;
  arm.image = {1, 1, {255, 0, 0, 255}};
  TOraNode sketch = arm;
  sketch.name = "sketch";
  TOraNode pastLast{"cell 1000", true, true, false, 1, 0, 0, {}, {arm}};
  struct TCase {
    const char* what;
    int32_t width, height;
    std::vector<TOraNode> layers;
    int32_t setsize;
    std::string message;  // after "<file>"
  } cases[] = {
      {"not square",
       72,
       64,
       {arm},
       0,
       "Could not read drawing '@': the canvas is 72 × 64 pixels, and a drawing's canvas is "
       "square."},
      {"no whole cell size",
       71,
       71,
       {arm},
       0,
       "Could not read drawing '@': the canvas is 71 pixels on a side, which at scale 1 gives no "
       "whole cell size from 1 to 255 (a canvas is 2 × cell size × scale)."},
      {"too large a cell",
       600,
       600,
       {arm},
       0,
       "Could not read drawing '@': the canvas is 600 pixels on a side, which at scale 1 gives "
       "no whole cell size from 1 to 255 (a canvas is 2 × cell size × scale)."},
      {"cell size not the canvas's",
       72,
       72,
       {arm},
       40,
       "Could not read drawing '@': the canvas is 72 pixels on a side, and cell size 40 at "
       "scale 1 needs 2 × 40 × 1 = 80."},
      {"a cell past the last",
       72,
       72,
       {pastLast},
       0,
       "Could not read drawing '@': group 'cell 1000' names a cell past 999, the last a strip "
       "holds."},
      {"no part",
       72,
       72,
       {sketch},
       0,
       "No part could be cut from drawing '@'.\nLeft out layers that name no part of the pose: "
       "'sketch'."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = root.Write("drawing.ora", WriteOra(c.width, c.height, c.layers));
    for (const char* name : {"new", "kept"}) {
      TImportRequest request;
      request.source.drawing = file;
      request.root = root.path;
      request.folder = root.path + "/imagesets/" + name;
      request.setsize = c.setsize;
      std::string message = c.message;
      message.replace(message.find('@'), 1, file);
      try {
        ImportDrawing(request);
        ADD_FAILURE() << "imported";
      } catch (const EMessage& e) {
        EXPECT_EQ(e.what(), message);
      }
    }
    EXPECT_FALSE(fs::exists(root.path + "/imagesets/new"));
    EXPECT_EQ(ReadBytes(kept), std::vector<uint8_t>{0x24});
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path + "/imagesets"), {}), 1);
  }
}

// A strip an image set could not load back is not made: art in cell 999 of a long bone.
TEST(DrawingCutTest, AStripBeyondWhatASetCanLoadIsLeftOut) {
  auto tpose = LoadAnimFile(CHARMAKER_DATA_DIR "/animations/tpose", "tpose");
  const TFrame& pose = *tpose->framelist[0];
  TOraDrawing drawing;
  drawing.width = drawing.height = 4080;  // cell size 255 at scale 8
  drawing.layers = {Pixel("torso", {"cell 999"}, 2040, 2100, kWhite),
                    Pixel("head", {"cell 3"}, 2040, 1900, kWhite)};
  TSortedLayers sorted = SortLayers(std::move(drawing), PartsOfPose(pose));
  TCutResult cut = CutDrawing(sorted.art, {&pose, 255, 8});
  ASSERT_EQ(cut.parts.size(), 1u);
  EXPECT_EQ(cut.parts[0].part, "head");
  EXPECT_EQ(cut.parts[0].cells, 4);
  EXPECT_EQ(cut.notes.back(),
            "Part 'torso': its strip would be 510000 × 2 pixels, more than an image set can hold "
            "(16384 pixels on a side, 256 MiB); it is left out.");
}
