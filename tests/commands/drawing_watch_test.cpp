// The set follows its drawing: a save updates it with a word in the status bar, a box only for
// what is newly left out or a failure; and Edit Drawing hands the drawing to the desktop.
#include "commands/drawing_watch.h"

#include "codecs/ora.h"
#include "os/files.h"
#include "tests/commands/drawings_fixture.h"

namespace {
// The drawing at path with one more layer on top that names no part: the import leaves it out.
void AddStrayLayer(const std::string& path, const std::string& name) {
  TOraDrawing drawing = ReadOraFile(path);
  std::vector<TOraNode> top;
  TOraNode stray;
  stray.name = name;
  stray.image = {1, 1, {9, 9, 9, 255}};
  top.push_back(stray);
  for (auto layer = drawing.layers.rbegin(); layer != drawing.layers.rend(); ++layer) {
    TOraNode node;
    node.name = layer->name;
    node.x = layer->x, node.y = layer->y;
    node.image = layer->image;
    if (node.image.width == 0) node.image = {1, 1, {0, 0, 0, 0}};
    if (!layer->groups.empty()) {
      if (top.back().name != layer->groups.back()) {
        TOraNode group;
        group.name = layer->groups.back();
        group.group = true;
        top.push_back(group);
      }
      top.back().children.push_back(node);
    } else {
      top.push_back(node);
    }
  }
  std::vector<uint8_t> bytes = WriteOra(drawing.width, drawing.height, top);
  WriteWholeFile(path, bytes);
}
}  // namespace

TEST_F(DrawingsTest, ASavedDrawingUpdatesTheSetWithAWordInTheStatusBar) {
  MakeSetFromTemplate("art.ora", "mine");
  EXPECT_EQ(DrawingToWatch(context), "art.ora");
  const auto strips = Doc.imageset.strips;
  Doc.look["head"].cell = 2;
  DrawingSavedCommand(context, "art.ora");
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(statuses, std::vector<std::string>{"Updated mine from art.ora: 8 parts"});
  EXPECT_NE(Doc.imageset.strips, strips);  // loaded again
  EXPECT_EQ(Doc.look["head"].cell, 2);
  EXPECT_EQ(UndoText(editor), "Undo Update from Drawing");

  // A save for a drawing the set no longer comes from does nothing.
  statuses.clear();
  DrawingSavedCommand(context, "other.ora");
  EXPECT_TRUE(statuses.empty());
}

TEST_F(DrawingsTest, OnlyWhatIsNewlyLeftOutShowsInABox) {
  MakeSetFromTemplate("art.ora", "mine");
  AddStrayLayer("art.ora", "sketch");
  DrawingSavedCommand(context, "art.ora");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (TShownBox{"Updated mine from art.ora: 8 parts\nLeft out layers that name "
                                 "no part of the pose: 'sketch'.",
                                 false}));
  // The same left out again: the status bar only.
  DrawingSavedCommand(context, "art.ora");
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(statuses.back(), "Updated mine from art.ora: 8 parts");
}

TEST_F(DrawingsTest, AFailedUpdateKeepsTheSetAndTheNextSaveTriesAgain) {
  MakeSetFromTemplate("art.ora", "mine");
  const auto kept = ReadBytes("art.ora");
  const auto setinfo = ReadBytes("imagesets/mine/setinfo");
  const TImageSet set = Doc.imageset;
  root.Write("art.ora", "half a zip");
  DrawingSavedCommand(context, "art.ora");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].serious);
  EXPECT_EQ(shown[0].text.rfind("Could not read drawing 'art.ora': ", 0), 0u) << shown[0].text;
  EXPECT_NE(shown[0].text.find("\nImage set 'mine' stays as it was; saving the drawing again "
                               "tries again."),
            std::string::npos);
  EXPECT_EQ(Doc.imageset, set);
  EXPECT_EQ(ReadBytes("imagesets/mine/setinfo"), setinfo);

  WriteWholeFile("art.ora", kept);
  DrawingSavedCommand(context, "art.ora");
  EXPECT_EQ(statuses.back(), "Updated mine from art.ora: 8 parts");
}

TEST_F(DrawingsTest, TheWatchCanBeTurnedOff) {
  MakeSetFromTemplate("art.ora", "mine");
  ToggleDrawingWatchCommand(context);
  EXPECT_FALSE(editor.watch.on);
  EXPECT_EQ(DrawingToWatch(context), "");
  const TImageSet set = Doc.imageset;
  DrawingSavedCommand(context, "art.ora");
  EXPECT_EQ(Doc.imageset, set);
  ToggleDrawingWatchCommand(context);
  EXPECT_EQ(DrawingToWatch(context), "art.ora");
  // A set not made from a drawing has nothing to watch.
  ChangeImageSetPath(context, "imagesets/robot");
  EXPECT_EQ(DrawingToWatch(context), "");
}

TEST_F(DrawingsTest, EditDrawingHandsTheDrawingToTheDesktop) {
  EditDrawingCommand(context);  // the sample set was not made from a drawing
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text.rfind("Image set 'pixel' was not made from a drawing.", 0), 0u);

  MakeSetFromTemplate("art.ora", "mine");
  EditDrawingCommand(context);
  EXPECT_EQ(opened, std::vector<std::string>{"art.ora"});
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(statuses, std::vector<std::string>{"Opened art.ora in the desktop's program for it"});

  canOpen = false;
  EditDrawingCommand(context);
  EXPECT_EQ(shown, (std::vector<TShownBox>{
                       {"This desktop has no program set to open OpenRaster drawings (.ora). Open "
                        "'art.ora' in your paint program, or choose one for .ora files in the "
                        "desktop's settings.",
                        true}}));
}
