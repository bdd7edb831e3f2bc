#include "commands/character.h"

#include <sys/stat.h>

#include <filesystem>

#include "commands/imagesets.h"
#include "model/anim_file.h"
#include "platform/png_writer.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/scratch.h"

namespace {
// A scratch root with imagesets/knight (arm: 3 cells, head: 2 cells) and two animations.
struct CharacterTest : CommandTest {
  TScratchDir dir;
  std::deque<std::string> saveAnswers;
  std::deque<bool> confirmAnswers;
  std::vector<std::string> confirmed, statuses, typedAsked;

  void SetUp() override {
    CommandTest::SetUp();
    WriteStrip("imagesets/knight/arm.png", 3);
    WriteStrip("imagesets/knight/head.png", 2);
    dir.Write("imagesets/knight/setinfo",
              std::string("\x10") + "arm\narm.png\n3\nhead\nhead.png\n2\n");
    dir.Write("animations/walk", EncodeAnim(*MakeAnim("walk", 3)));
    dir.Write("animations/run", EncodeAnim(*MakeAnim("run", 2)));
    dir.MakeDir("a");
    dir.MakeDir("b");
    Dialogs.saveFile = [this](const std::string&, const std::string&, const std::string&) {
      return Pop(saveAnswers);
    };
    Dialogs.openTypedFile = [this](const std::string& title, const std::string& folder,
                                   const std::string& filter, const std::string& extension) {
      typedAsked.push_back(title + "|" + folder + "|" + filter + "|" + extension);
      return Pop(pathAnswers);
    };
    Dialogs.confirm = [this](const std::string& text, bool) {
      confirmed.push_back(text);
      bool answer = confirmAnswers.empty() ? false : confirmAnswers.front();
      if (!confirmAnswers.empty()) confirmAnswers.pop_front();
      return answer;
    };
    Dialogs.status = [this](const std::string& text) { statuses.push_back(text); };
  }

  static std::string Pop(std::deque<std::string>& answers) {
    if (answers.empty()) return "";
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }

  void WriteStrip(const std::string& relative, int cells) {
    TRgbaImage strip{4 * cells, 4, std::vector<uint8_t>(size_t(4 * cells * 4 * 4), 200)};
    dir.Write(relative, EncodePng(strip));
  }

  // The program with the knight edited: cells, a tint, two animations, zoom and options.
  void GiveEditedKnight() {
    ChangeImageSet(dir.path + "/imagesets/knight", "knight");
    Character->bodypart["arm"] = "2";
    Character->bodypartr["head"] = "10";
    Character->bodypartg["head"] = "20";
    Character->bodypartb["head"] = "30";
    for (const char* name : {"walk", "run"}) {
      auto anim = LoadAnimFile(dir.path + "/animations/" + name, name);
      AnimList.items.push_back({anim->name, anim});
    }
    View.anim = AnimList.items[0].anim;
    View.frame = View.anim->framelist[1];
    Zoom = 3;
    Doc.options.padding = 5;
    Doc.options.background = TBackground::Transparent;
    Saved = false;
  }
};
}  // namespace

TEST_F(CharacterTest, SaveThenOpenFromAnotherFolderGivesTheSameCharacter) {
  GiveEditedKnight();
  saveAnswers = {dir.path + "/a/hero.character"};
  SaveCharacterCommand();  // no path yet: asks as Save As
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(IsModified());
  EXPECT_EQ(Doc.path, dir.path + "/a/hero.character");
  TCharacterFile saved = CurrentCharacterFile();

  ResetState();
  TWorkingDir cwd(dir.path + "/b");
  ASSERT_TRUE(OpenCharacterPath("../a/hero.character"));
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(IsModified());
  EXPECT_EQ(Doc.path, "../a/hero.character");
  EXPECT_EQ(Character->bodypart, (TTextMap{{"arm", "2"}, {"head", "0"}}));
  EXPECT_EQ(Character->bodypartr, (TTextMap{{"arm", "255"}, {"head", "10"}}));
  EXPECT_EQ(Character->bodypartb, (TTextMap{{"arm", "255"}, {"head", "30"}}));
  EXPECT_EQ(Doc.imageset.size, 16);
  EXPECT_EQ(int(Doc.zoom), 3);
  EXPECT_EQ(Doc.options, saved.options);
  ASSERT_EQ(AnimList.items.size(), 2u);
  EXPECT_EQ(AnimList.items[1].text, "run");
  EXPECT_EQ(AnimList.items[1].anim->framelist.size(), 2u);
  EXPECT_EQ(View.anim, AnimList.items[0].anim);
  EXPECT_EQ(View.frame, View.anim->framelist[0]);
  // The controls show the new set's first part.
  EXPECT_EQ(PartCombo.items, (std::vector<std::string>{"arm", "head"}));
  EXPECT_EQ(View.part, "arm");
  EXPECT_EQ(CellStepper.highest, 2);
  EXPECT_EQ(CellStepper.value, 2);
  EXPECT_TRUE(CanvasRedrawRequested);

  // Saved again from here, the file names the same folders.
  std::string again = dir.path + "/b/again.character";
  saveAnswers = {again};
  SaveCharacterAsCommand();
  TCharacterFile reread = ReadCharacterFile(again);
  EXPECT_EQ(std::filesystem::canonical(reread.imageset),
            std::filesystem::canonical(saved.imageset));
  EXPECT_EQ(reread.parts, saved.parts);
  EXPECT_EQ(reread.zoom, 3);
}

TEST_F(CharacterTest, HostileFilesAreReportedAndChangeNothing) {
  const std::string anims = R"("animations": ["../animations/walk"])";
  const std::string set = R"("imageset": "../imagesets/knight")";
  struct TCase {
    std::string name;
    std::string text;
    std::string reason;
  } cases[] = {
      {"not-json", "hello", "it is not JSON text"},
      {"truncated", R"({"charmaker": 1, "imageset": "../ima)", "it is not JSON text"},
      {"empty", "", "the file is empty"},
      {"array", "[]", "it holds no JSON object"},
      {"future", R"({"charmaker": 2})", "saved by a newer version of charmaker"},
      {"wrong-type", R"({"charmaker": 1, "imageset": [], )" + anims + "}", "must be a path"},
      {"negative", "{\"charmaker\": 1, " + set + ", " + anims + R"(, "zoom": -3})",
       "\"zoom\" must be a whole number from 1 to 255"},
      {"huge", "{\"charmaker\": 1, " + set + ", " + anims + R"(, "zoom": 1e999})", "JSON"},
      {"beyond-strip",
       "{\"charmaker\": 1, " + set + ", " + anims + R"(, "parts": {"head": {"cell": 2}}})",
       "part 'head' shows cell 2, but its strip has cells 0 to 1"},
      {"nested", std::string(1000, '[') + std::string(1000, ']'), "nested deeper"},
      {"utf8", "{\"charmaker\": 1, \"imageset\": \"\xC0\xAF\"}", "ill-formed UTF-8"},
      {"no-set", R"({"charmaker": 1, "imageset": "../imagesets/gone", )" + anims + "}",
       "Image set not found 'gone'!"},
      {"no-anim", "{\"charmaker\": 1, " + set + R"(, "animations": ["../animations/walk",
          "../animations/gone"]})",
       "Could not find animation file 'gone'!"},
  };
  for (const TCase& c : cases) dir.Write("a/" + c.name + ".character", c.text);
  std::string big = dir.Write("a/big.character", "{}");
  std::filesystem::resize_file(big, uint64_t(100) << 20);  // sparse: costs no disk
  std::string pipe = dir.path + "/a/pipe.character";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  dir.MakeDir("a/folder.character");
  std::vector<std::pair<std::string, std::string>> files;
  for (const TCase& c : cases) files.push_back({"a/" + c.name + ".character", c.reason});
  files.push_back({"a/big.character", "larger than 16 MiB"});
  files.push_back({"a/pipe.character", "it is not a regular file"});
  files.push_back({"a/folder.character", "it is a folder"});
  files.push_back({"a/missing.character", "does not exist"});

  GiveEditedKnight();
  Doc.path = "before.character";
  for (const auto& [file, reason] : files) {
    SCOPED_TRACE(file);
    shown.clear();
    TStateSnapshot before;
    TExportOptions options = Doc.options;
    EXPECT_FALSE(OpenCharacterPath(dir.path + "/" + file));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].serious);
    EXPECT_EQ(shown[0].text.rfind("Could not open character '" + dir.path + "/" + file + "': ", 0),
              0u)
        << shown[0].text;
    EXPECT_NE(shown[0].text.find(reason), std::string::npos) << shown[0].text;
    ExpectUnchanged(before);
    EXPECT_EQ(Doc.options, options);
    EXPECT_EQ(Doc.path, "before.character");
  }
  std::filesystem::remove(big);
}

TEST_F(CharacterTest, PartsTheSetLacksAreDroppedAndReportedMissingOnesStartPlain) {
  dir.Write("a/x.character", R"({"charmaker": 1, "imageset": "../imagesets/knight",
      "animations": ["../animations/run"], "parts": {"tail": {"cell": 9}, "wing": {},
      "arm": {"cell": 1, "tint": [1, 2, 3]}}})");
  ASSERT_TRUE(OpenCharacterPath(dir.path + "/a/x.character"));
  EXPECT_EQ(statuses, (std::vector<std::string>{
                          "The image set has no part 'tail', 'wing'; left out of the character."}));
  EXPECT_EQ(Character->bodypart, (TTextMap{{"arm", "1"}}));
  EXPECT_EQ(Character->bodypartr, (TTextMap{{"arm", "1"}, {"head", "255"}}));
}

TEST_F(CharacterTest, OpeningAsksFirstWhenUnsavedAndSavingFailsWithoutLosingAnything) {
  GiveEditedKnight();
  saveAnswers = {dir.path + "/a/hero.character"};
  SaveCharacterAsCommand();
  Character->bodypart["arm"] = "1";
  Saved = false;

  // Cancel: nothing asked further, nothing changed.
  confirmAnswers = {false};
  TStateSnapshot before;
  OpenCharacterCommand();
  EXPECT_EQ(confirmed,
            (std::vector<std::string>{"Character has not been saved. Open another character?"}));
  EXPECT_TRUE(typedAsked.empty());
  ExpectUnchanged(before);

  // OK: the requester lists character files; the opened one is saved as it is.
  confirmAnswers = {true};
  pathAnswers = {dir.path + "/a/hero.character"};
  OpenCharacterCommand();
  EXPECT_EQ(typedAsked,
            (std::vector<std::string>{"Open Character...|characters/|Character Files|character"}));
  EXPECT_EQ(Character->bodypart.at("arm"), "2");
  EXPECT_FALSE(IsModified());

  // Saved: opening asks nothing. Save writes to the file opened, without asking.
  OpenCharacterCommand();
  EXPECT_EQ(confirmed.size(), 2u);
  Character->bodypart["arm"] = "0";
  Saved = false;
  SaveCharacterCommand();
  EXPECT_FALSE(IsModified());
  EXPECT_EQ(ReadCharacterFile(dir.path + "/a/hero.character").parts.at("arm").cell, 0);

  // A folder that is not there: a serious box, and the character stays unsaved.
  Saved = false;
  saveAnswers = {dir.path + "/nowhere/x.character"};
  SaveCharacterAsCommand();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(
      shown[0].text.rfind("Could not save character '" + dir.path + "/nowhere/x.character'", 0),
      0u);
  EXPECT_TRUE(IsModified());
  EXPECT_EQ(Doc.path, dir.path + "/a/hero.character");
}
