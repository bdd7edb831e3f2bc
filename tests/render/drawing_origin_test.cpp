// A template says how it was made (its guide layer's name), so that importing it needs no
// scale, pose or cell size; what is given must agree with it, and its canvas must be the size
// it says (MyPaint's re-save without its frame cut the canvas to the art).
#include <filesystem>

#include "codecs/ora.h"
#include "errors/errors.h"
#include "gtest/gtest.h"
#include "model/drawing_import.h"
#include "model/imageset.h"
#include "os/files.h"
#include "render/drawing_template.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {
struct DrawingOriginTest : testing::Test {
  TScratchDir root;
  TImageSet set;
  TDrawingTemplate made;

  void SetUp() override {
    fs::create_directories(root.path + "/imagesets");
    fs::copy(CHARMAKER_DATA_DIR "/animations", root.path + "/animations");
    set = LoadImageSetFolder(CHARMAKER_DATA_DIR "/imagesets/pixel", "pixel");
    auto pose = LoadPose(root.path, "tpose", 0);
    made = MakeDrawingTemplate(set, {pose->framelist[0].get(), set.size, 3}, "tpose", 0);
  }
  TImportRequest Request(const std::string& file) {
    TImportRequest request;
    request.source.drawing = root.path + "/" + file;
    request.root = root.path;
    request.folder = root.path + "/imagesets/back";
    return request;
  }
  std::string Failure(const TImportRequest& request) {
    try {
      ImportDrawing(request);
    } catch (const EMessage& failure) {
      return failure.what();
    }
    return "imported";
  }
};
}  // namespace

TEST_F(DrawingOriginTest, ATemplateImportsWithNothingGiven) {
  ASSERT_EQ(made.top[0].name, "skeleton (scale 3, cell size 36, pose tpose:0)");
  root.Write("t.ora", WriteOra(made.side, made.side, made.top));
  TImportResult result = ImportDrawing(Request("t.ora"));  // the request's scale is 1
  EXPECT_EQ(result.setsize, 36);
  EXPECT_TRUE(result.notes.empty()) << result.notes[0];
  EXPECT_EQ(ReadImageSetSource(result.folder)->scale, 3);

  // What is given may repeat what the drawing says.
  TImportRequest same = Request("t.ora");
  same.source.scale = 3;
  same.scalegiven = same.posegiven = true;
  same.setsize = 36;
  EXPECT_EQ(ImportDrawing(same).setsize, 36);
}

TEST_F(DrawingOriginTest, WhatIsGivenMustAgreeWithTheDrawing) {
  root.Write("t.ora", WriteOra(made.side, made.side, made.top));
  const std::string start = "Could not read drawing '" + root.path + "/t.ora': ";
  TImportRequest scale = Request("t.ora"), pose = scale, setsize = scale;
  scale.source.scale = 2;
  scale.scalegiven = true;
  pose.source.pose = "default";
  pose.posegiven = true;
  setsize.setsize = 24;
  EXPECT_EQ(Failure(scale),
            start + "the drawing's guide layer says it was made at scale 3, not 2.");
  EXPECT_EQ(Failure(pose),
            start + "the drawing's guide layer says it was made in pose tpose:0, not default:0.");
  EXPECT_EQ(Failure(setsize),
            start + "the drawing's guide layer says it was made at cell size 36, not 24.");
  EXPECT_FALSE(fs::exists(root.path + "/imagesets/back"));
}

// MyPaint without its frame saves the box around the art: every layer moves and the canvas
// shrinks. Cutting that would give garbage, so it is refused.
TEST_F(DrawingOriginTest, ACanvasOfAnotherSizeThanTheGuideSaysIsRefused) {
  root.Write("cut.ora", WriteOra(made.side - 40, made.side - 40, made.top));
  EXPECT_EQ(Failure(Request("cut.ora")),
            "Could not read drawing '" + root.path +
                "/cut.ora': the canvas is 176 × 176 pixels, and its guide layer says 216 × 216 (2 "
                "× cell size 36 × scale 3); the paint program may have cut the canvas to the "
                "art, so keep the canvas as the template has it.");
  EXPECT_FALSE(fs::exists(root.path + "/imagesets/back"));
}

// Older templates name their guide just "skeleton": read as before, with the scale given, and
// the guide is still no layer the artist left out.
TEST_F(DrawingOriginTest, AGuideThatSaysNothingReadsAsBefore) {
  made.top[0].name = "skeleton";
  root.Write("old.ora", WriteOra(made.side, made.side, made.top));
  TImportRequest request = Request("old.ora");
  request.source.scale = 3;
  TImportResult result = ImportDrawing(request);
  EXPECT_EQ(result.setsize, 36);
  EXPECT_TRUE(result.notes.empty()) << result.notes[0];
  request.source.scale = 2;  // 216 / (2 × 2) = 54
  EXPECT_EQ(ImportDrawing(request).setsize, 54);
}
