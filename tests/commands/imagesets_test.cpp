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
    GiveParts({{"old", 5}, {"arm", 6}});
    Doc.look["old"] = {4, 7, 255, 255};
    PartCombo.selected = 1;
    ApplyShownPart();
    auto anim = MakeAnim("default", 2);
    Doc.zoom = 3;
    ShowAnim(anim, 1);  // starts the history: the saved point
  }

  static std::vector<std::string> Parts() {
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
  TStateSnapshot before;
  pathAnswers = {chosen};
  ChangeImageSetCommand();

  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (TAskedRequester{"Select desired image set directory...", "imagesets/"}));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Doc.imageset.size, 48);
  EXPECT_EQ(Doc.imageset.folder, chosen);
  EXPECT_EQ(Parts(), (std::vector<std::string>{"Head", "arm", "arm2"}));
  EXPECT_EQ(CellCount(Doc.imageset, "Head"), 1);
  EXPECT_EQ(CellCount(Doc.imageset, "arm"), 3);
  EXPECT_EQ(CellCount(Doc.imageset, "arm2"), 2);
  EXPECT_EQ(PartCombo.items, (std::vector<std::string>{"Head", "arm", "arm2"}));
  EXPECT_EQ(PartCombo.selected, 0);
  // The part shown is the part the stepper and Color now edit, with its own range.
  EXPECT_EQ(View.part, "Head");
  EXPECT_EQ(CellStepper.lowest, 0);
  EXPECT_EQ(CellStepper.highest, 0);
  EXPECT_EQ(CellStepper.value, 0);
  EXPECT_TRUE(ColorSwatch.set);
  EXPECT_EQ(ColorSwatch.color, (TRgb{255, 255, 255}));

  // Every part of the new set at cell 0, untinted; nothing of the old set's parts.
  EXPECT_EQ(Doc.look, (TLook{{"Head", {}}, {"arm", {}}, {"arm2", {}}}));

  EXPECT_TRUE(IsModified());
  EXPECT_EQ(UndoText(), "Undo Image Set");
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
    ChangeImageSetCommand();
    ASSERT_EQ(PartCombo.items, (std::vector<std::string>{"arm"}));
    CellStepper.value = 2;
    SetCell();
    colorAnswers = {TRgb{1, 2, 3}};
    SetTint();
    if (saved) MarkSaved();

    pathAnswers = {knight};
    ChangeImageSetCommand();
    EXPECT_EQ(Doc.look, (TLook{{"arm", {}}}));
    EXPECT_EQ(CellStepper.value, 0);
    EXPECT_EQ(ColorSwatch.color, (TRgb{255, 255, 255}));
    EXPECT_TRUE(IsModified());
    EXPECT_EQ(UndoText(), "Undo Image Set");
    EXPECT_TRUE(shown.empty());

    UndoCommand();
    EXPECT_EQ(Doc.look, (TLook{{"arm", {2, 1, 2, 3}}}));
    EXPECT_EQ(CellStepper.value, 2);
    EXPECT_EQ(IsModified(), !saved);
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
    TStateSnapshot before;
    pathAnswers = {dir.path + "/" + c.folder};
    ChangeImageSetCommand();
    EXPECT_EQ(shown, (std::vector<TShownBox>{{c.message, true}}));
    ExpectUnchanged(before);
    EXPECT_FALSE(CanUndo());  // nothing changed, so nothing to undo
  }
}

TEST_F(ImageSetsTest, CancelledOrRootChoiceChangesNothing) {
  GiveEditedCharacter();
  for (const std::string& answer : {std::string(), std::string("/")}) {
    SCOPED_TRACE(answer);
    TStateSnapshot before;
    pathAnswers = {answer};
    ChangeImageSetCommand();
    ExpectUnchanged(before);
    EXPECT_TRUE(shown.empty());
  }
}

TEST_F(ImageSetsTest, UndoingASwitchRestoresTheOldSetFromMemory) {
  std::string knight =
      WriteSet("imagesets/knight", 32, {{"arm", "arm.png", 3}, {"leg", "leg.png", 2}});
  std::string wizard = WriteSet("imagesets/wizard", 48, {{"hat", "hat.png", 4}});
  pathAnswers = {knight};
  ChangeImageSetCommand();
  PartCombo.selected = 1;
  SelectPart();
  CellStepper.value = 1;
  SetCell();  // leg
  MarkSaved();
  TStateSnapshot knightState;

  pathAnswers = {wizard};
  ChangeImageSetCommand();
  EXPECT_EQ(UndoText(), "Undo Image Set");
  CellStepper.value = 3;
  SetCell();  // hat
  TStateSnapshot wizardState;
  // Neither set can be read again: undo and redo must not need their files.
  std::filesystem::remove_all(dir.path + "/imagesets");

  UndoCommand();
  UndoCommand();
  EXPECT_EQ(RedoText(), "Redo Image Set");
  ExpectUnchanged(knightState);  // strips, size, look, parts, the part shown, unmodified
  EXPECT_EQ(Doc.look, (TLook{{"arm", {}}, {"leg", {1, 255, 255, 255}}}));

  RedoCommand();
  RedoCommand();
  ExpectUnchanged(wizardState);
  EXPECT_TRUE(shown.empty());
}
