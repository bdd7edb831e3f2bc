// The guide layer's name carries how a template was made, so that its import asks nothing.
#include "model/drawing_guide.h"

#include "errors/errors.h"
#include "gtest/gtest.h"

// Each row takes one of two paths: an empty error means the name must give the origin, any other
// text must turn up in the thrown EDrawingError. A name without the lower-case start "skeleton (",
// such as "skeletons", quietly gives nullopt; a name that has that start must read in full or
// throw.
TEST(DrawingGuide, NamesReadBackOrAreRefused) {
  using O = std::optional<TDrawingOrigin>;
  const std::string bad = "does not read as";
  // The rows stand on both sides of the limits: scale 8 reads while 0 and 9 do not, cell size 255
  // reads and 256 does not, 65535 after the pose reads and 65536 does not. In "my walk:v2:65535"
  // the last colon splits off the number, so a pose name may hold colons.
  struct TCase {
    std::string name;
    O origin;
    std::string error;  // a part of the message; empty: read
  } cases[] = {
      {"skeleton", std::nullopt, ""},
      {"skeletons", std::nullopt, ""},
      {"Skeleton (scale 2, cell size 36, pose tpose:0)", std::nullopt, ""},
      {"skeleton (scale 2, cell size 36, pose tpose:0)", TDrawingOrigin{"tpose", 0, 2, 36}, ""},
      {"skeleton (scale 8, cell size 255, pose my walk:v2:65535)",
       TDrawingOrigin{"my walk:v2", 65535, 8, 255}, ""},
      {"skeleton (scale 9, cell size 36, pose tpose:0)", {}, bad},
      {"skeleton (scale 0, cell size 36, pose tpose:0)", {}, bad},
      {"skeleton (scale 2, cell size 256, pose tpose:0)", {}, bad},
      {"skeleton (scale 2, cell size 36, pose tpose:65536)", {}, bad},
      {"skeleton (scale 2, cell size 36, pose tpose)", {}, bad},
      {"skeleton (scale 2, cell size 36, pose :0)", {}, bad},
      {"skeleton (scale 2, cell size 36, pose tpose:0", {}, bad},
      {"skeleton (scale 2, pose tpose:0)", {}, bad},
      {"skeleton (cell size 36, scale 2, pose tpose:0)", {}, bad},
      {"skeleton (scale 2, cell size 36, pose t\tpose:0)", {}, bad},
      {"skeleton (", {}, bad},
      {"skeleton (scale 2, cell size 36, pose ../../etc/passwd:0)", {}, "outside animations/"},
      {"skeleton (scale 2, cell size 36, pose ..:0)", {}, "outside animations/"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.error.empty()) {
      EXPECT_EQ(ParseGuideLayerName(c.name), c.origin);
      continue;
    }
    try {
      ParseGuideLayerName(c.name);
      ADD_FAILURE() << "read";
    } catch (const EDrawingError& failure) {
      EXPECT_NE(std::string(failure.what()).find(c.error), std::string::npos) << failure.what();
      // The message must also quote the whole layer name, which tells the refused layer from the
      // drawing's others.
      EXPECT_NE(std::string(failure.what()).find(c.name), std::string::npos) << failure.what();
    }
  }
}

TEST(DrawingGuide, WrittenNamesReadBack) {
  TDrawingOrigin origin{"walk: slow", 12, 3, 100};
  // The pose name has a colon of its own, so the text ends in "walk: slow:12" and only a split at
  // the last colon gives back "walk: slow" and 12.
  EXPECT_EQ(GuideLayerName(origin), "skeleton (scale 3, cell size 100, pose walk: slow:12)");
  EXPECT_EQ(ParseGuideLayerName(GuideLayerName(origin)), origin);
  // A name with a control character cannot be a layer's name: the guide then carries nothing.
  EXPECT_EQ(GuideLayerName({"t\npose", 0, 1, 36}), "skeleton");
}

TEST(DrawingGuide, TopLevelGuidesAreTakenOutOfTheDrawing) {
  // Empty groups make a top-level layer, {"cell 0"} one inside a group.
  auto layer = [](std::string name, std::vector<std::string> groups) {
    TOraLayer made;
    made.name = std::move(name);
    made.groups = std::move(groups);
    return made;
  };
  TOraDrawing drawing;
  drawing.layers = {layer("head", {"cell 0"}), layer("skeleton", {"cell 0"}), layer("skeleton", {}),
                    layer("skeleton (scale 2, cell size 36, pose tpose:0)", {})};
  // The plain top-level "skeleton" has no origin to give, so the answer comes from the last layer.
  // Both are removed from the drawing passed in, which leaves two of the four.
  EXPECT_EQ(TakeGuide(drawing), (TDrawingOrigin{"tpose", 0, 2, 36}));
  ASSERT_EQ(drawing.layers.size(), 2u);
  EXPECT_EQ(drawing.layers[0].name, "head");
  EXPECT_EQ(drawing.layers[1].name, "skeleton");  // inside a cell group: the artist's own

  // Two top-level guides that disagree, scale 2 against scale 1, are refused instead of one being
  // picked.
  drawing.layers = {layer("skeleton (scale 2, cell size 36, pose tpose:0)", {}),
                    layer("skeleton (scale 1, cell size 36, pose tpose:0)", {})};
  EXPECT_THROW(TakeGuide(drawing), EDrawingError);
  drawing.layers = {layer("skeleton", {})};
  // nullopt says that no origin was found, not that nothing was taken: the plain guide is gone all
  // the same.
  EXPECT_EQ(TakeGuide(drawing), std::nullopt);
  EXPECT_TRUE(drawing.layers.empty());
}
