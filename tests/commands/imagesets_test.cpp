#include "commands/imagesets.h"

#include <QColor>
#include <QImage>
#include <filesystem>

#include "commands/appearance.h"
#include "commands/history.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/scratch.h"

namespace {
struct TPartEntry {
  std::string part;
  std::string file;
  int cells;
  bool writeImage = true;
};

struct ImageSetsTest : CommandTest {
  TScratchDir dir;

  // Writes a set folder: setinfo with the size byte and the entries, and one 4-pixel-wide
  // PNG cell per counted cell for each entry whose image is wanted.
  std::string WriteSet(const std::string& folder, uint8_t size,
                       const std::vector<TPartEntry>& entries) {
    std::vector<uint8_t> setinfo{size};
    for (const TPartEntry& e : entries) {
      std::string lines = e.part + "\n" + e.file + "\n" + std::to_string(e.cells) + "\n";
      setinfo.insert(setinfo.end(), lines.begin(), lines.end());
      if (!e.writeImage) continue;
      QImage strip(4 * e.cells, 4, QImage::Format_RGBA8888);
      strip.fill(QColor(200, 100, 50));
      std::string relative = folder + "/" + e.file;
      std::string path = dir.MakeDir(relative.substr(0, relative.rfind('/'))) +
                         relative.substr(relative.rfind('/'));
      EXPECT_TRUE(strip.save(QString::fromStdString(path), "PNG")) << path;
    }
    dir.Write(folder + "/setinfo", setinfo);
    return dir.path + "/" + folder;
  }

  // The program before a switch: a character of another set as opened (unmodified), with
  // its look edited before it was saved and a part picked.
  void GiveEditedCharacter() {
    GiveParts(editor, {{"old", 5}, {"arm", 6}});
    Doc.look["old"] = {4, 7, 255, 255};
    SelectPart(Doc, View, 1);

    auto anim = MakeAnim("default", 2);
    Doc.zoom = 3;
    ShowAnim(editor, anim, 1);  // starts the history: the saved point
  }

  std::vector<std::string> Parts() {
    std::vector<std::string> parts;
    for (const auto& [part, strip] : Doc.imageset.strips) parts.push_back(part);
    return parts;
  }
};
}  // namespace

TEST_F(ImageSetsTest, SwitchLoadsTheChosenFolderAndShowsItsFirstPart) {
  // A set of the same name inside imagesets/ must not be read instead of the chosen one.
  WriteSet("imagesets/knight", 16, {{"decoy", "d.png", 1}});
  std::string chosen =
      WriteSet("elsewhere/knight", 48,
               {{"arm", "arm.png", 3}, {"Head", "head.png", 1}, {"arm2", "sub/arm2.png", 2}});
  TWorkingDir cwd(dir.path);
  GiveEditedCharacter();
  TStateSnapshot before(editor);
  pathAnswers = {chosen};
  ChangeImageSetCommand(context);

  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (TAskedRequester{"Select desired image set directory...", "imagesets/"}));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Doc.imageset.size, 48);
  EXPECT_EQ(Doc.imageset.folder, chosen);
  EXPECT_EQ(Parts(), (std::vector<std::string>{"Head", "arm", "arm2"}));
  EXPECT_EQ(CellCount(Doc.imageset, "Head"), 1);
  EXPECT_EQ(CellCount(Doc.imageset, "arm"), 3);
  EXPECT_EQ(CellCount(Doc.imageset, "arm2"), 2);
  EXPECT_EQ(Controls().parts, (std::vector<std::string>{"Head", "arm", "arm2"}));
  EXPECT_EQ(Controls().part, 0);
  // The part shown is the part the stepper and Color now edit, with its own range.
  EXPECT_EQ(View.part, "Head");
  EXPECT_EQ(Controls().stepper.lowest, 0);
  EXPECT_EQ(Controls().stepper.highest, 0);
  EXPECT_EQ(Controls().stepper.value, 0);
  EXPECT_TRUE(Controls().swatch.set);
  EXPECT_EQ(Controls().swatch.color, (TRgb{255, 255, 255}));

  // Every part of the new set at cell 0, untinted; nothing of the old set's parts.
  EXPECT_EQ(Doc.look, (TLook{{"Head", {}}, {"arm", {}}, {"arm2", {}}}));

  EXPECT_TRUE(IsModified(editor));
  EXPECT_EQ(UndoText(editor), "Undo Image Set");
  EXPECT_EQ(int(Doc.zoom), 3);
  EXPECT_EQ(View.anim, before.currentAnim);
  EXPECT_EQ(View.frame, before.currentFrame);
  EXPECT_EQ(Doc.animations, before.doc.animations);
}

TEST_F(ImageSetsTest, SwitchingToTheSameSetResetsTheLookAsOneStep) {
  std::string knight = WriteSet("imagesets/knight", 32, {{"arm", "arm.png", 3}});
  for (bool saved : {true, false}) {
    SCOPED_TRACE(saved ? "saved" : "unsaved");
    pathAnswers = {knight};
    ChangeImageSetCommand(context);
    ASSERT_EQ(Controls().parts, (std::vector<std::string>{"arm"}));
    SetCell(editor, 2);
    colorAnswers = {TRgb{1, 2, 3}};
    SetTint(context);
    if (saved) MarkSaved(editor);

    pathAnswers = {knight};
    ChangeImageSetCommand(context);
    EXPECT_EQ(Doc.look, (TLook{{"arm", {}}}));
    EXPECT_EQ(Controls().stepper.value, 0);
    EXPECT_EQ(Controls().swatch.color, (TRgb{255, 255, 255}));
    EXPECT_TRUE(IsModified(editor));
    EXPECT_EQ(UndoText(editor), "Undo Image Set");
    EXPECT_TRUE(shown.empty());

    UndoCommand(editor);
    EXPECT_EQ(Doc.look, (TLook{{"arm", {2, 1, 2, 3}}}));
    EXPECT_EQ(Controls().stepper.value, 2);
    EXPECT_EQ(IsModified(editor), !saved);
  }
}

TEST_F(ImageSetsTest, FailedSwitchReportsAndChangesNothing) {
  WriteSet("imagesets/nostrip", 32,
           {{"a", "a.png", 1}, {"b", "b.png", 2}, {"c", "c.png", 2, false}, {"d", "d.png", 1}});
  dir.MakeDir("imagesets/bare");
  dir.Write("imagesets/empty/setinfo", std::string());
  struct TCase {
    std::string folder;
    std::string message;
  };
  const TCase cases[] = {
      {"imagesets/nowhere", "Image set not found 'nowhere'!"},
      {"imagesets/bare", "Invalid image set 'bare': Setinfo missing!"},
      {"imagesets/empty", "Error reading from stream\n" + dir.path + "/imagesets/empty/setinfo"},
      {"imagesets/nostrip", "Could not load image 'c.png'!"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.folder);
    GiveEditedCharacter();
    shown.clear();
    TStateSnapshot before(editor);
    pathAnswers = {dir.path + "/" + c.folder};
    ChangeImageSetCommand(context);
    EXPECT_EQ(shown, (std::vector<TShownBox>{{c.message, true}}));
    ExpectUnchanged(editor, before);
    EXPECT_FALSE(CanUndo(editor));  // nothing changed, so nothing to undo
  }
}

TEST_F(ImageSetsTest, CancelledOrRootChoiceChangesNothing) {
  GiveEditedCharacter();
  for (const std::string& answer : {std::string(), std::string("/")}) {
    SCOPED_TRACE(answer);
    TStateSnapshot before(editor);
    pathAnswers = {answer};
    ChangeImageSetCommand(context);
    ExpectUnchanged(editor, before);
    EXPECT_TRUE(shown.empty());
  }
}

TEST_F(ImageSetsTest, UndoingASwitchRestoresTheOldSetFromMemory) {
  std::string knight =
      WriteSet("imagesets/knight", 32, {{"arm", "arm.png", 3}, {"leg", "leg.png", 2}});
  std::string wizard = WriteSet("imagesets/wizard", 48, {{"hat", "hat.png", 4}});
  pathAnswers = {knight};
  ChangeImageSetCommand(context);
  SelectPart(Doc, View, 1);

  SetCell(editor, 1);  // leg
  MarkSaved(editor);
  TStateSnapshot knightState(editor);

  pathAnswers = {wizard};
  ChangeImageSetCommand(context);
  EXPECT_EQ(UndoText(editor), "Undo Image Set");
  SetCell(editor, 3);  // hat
  TStateSnapshot wizardState(editor);
  // Neither set can be read again: undo and redo must not need their files.
  std::filesystem::remove_all(dir.path + "/imagesets");

  UndoCommand(editor);
  UndoCommand(editor);
  EXPECT_EQ(RedoText(editor), "Redo Image Set");
  ExpectUnchanged(editor, knightState);  // strips, size, look, parts, the part shown, unmodified
  EXPECT_EQ(Doc.look, (TLook{{"arm", {}}, {"leg", {1, 255, 255, 255}}}));

  RedoCommand(editor);
  RedoCommand(editor);
  ExpectUnchanged(editor, wizardState);
  EXPECT_TRUE(shown.empty());
}
