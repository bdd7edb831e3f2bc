/*
 * Writes a character as JSON and reads it back, then gives the parser texts it must refuse. Paths
 * are stored relative to the character file's folder and come back joined to the folder the file
 * was opened through, so their text depends on the working folder while the place they lead to
 * does not. Part names are byte strings, stored as UTF-8 with one character up to U+00FF for each
 * byte. Sample builds the character that both writing tests start from.
 */
#include "model/character_file.h"
#include "model/text.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "errors/errors.h"
#include "gtest/gtest.h"
#include "tests/support/scratch.h"

namespace {
TCharacterFile Sample(const std::string& root) {
  TCharacterFile character;
  character.imageset = root + "/imagesets/knight";
  // Every byte a set can name survives: NUL, controls, Latin-1 and '/'.
  character.parts[std::string("he\0ad", 5)] = {3, 1, 2, 3};
  character.parts["\xE9p\xE9\xFF/x"] = {0, 255, 90, 90};
  // The first animation is listed twice, so a reader or writer that dropped duplicates or changed
  // the order would be caught.
  character.animations = {root + "/animations/default", root + "/animations/run",
                          root + "/animations/default"};
  // Not the default zoom of 1, so losing the value on the way would show in the final comparison.
  character.zoom = 7;
  character.options.background = TBackground::Colour;
  character.options.red = 10, character.options.green = 20, character.options.blue = 30;
  character.options.padding = 4;
  character.options.frameMs = 250;
  character.options.split = true;
  character.options.atlas = false;
  return character;
}
}  // namespace

TEST(CharacterFileTest, SavedFileReadsBackFromAnyWorkingFolder) {
  TScratchDir dir;
  TCharacterFile character = Sample(dir.path);
  // Two folders down from the root that holds the image sets and animations, which is why the
  // stored paths begin with ../../.
  dir.MakeDir("chars/deep");
  std::string path = dir.path + "/chars/deep/hero.character";
  WriteCharacterFile(character, path);

  // Written relative to the file's folder, with '/'.
  auto json = nlohmann::json::parse(ReadBytes(path));
  EXPECT_EQ(json["charmaker"], 1);
  EXPECT_EQ(json["imageset"], "../../imagesets/knight");
  EXPECT_EQ(json["animations"][1], "../../animations/run");
  // The name's Latin-1 bytes become UTF-8 in the file: E9 is written as C3 A9 and FF as C3 BF. The
  // tint is the look's last three values; the 0 before them is its cell.
  EXPECT_EQ(json["parts"]["\xC3\xA9p\xC3\xA9\xC3\xBF/x"]["tint"], nlohmann::json({255, 90, 90}));

  {
    // One level above the file, so that opening it takes a folder prefix, deep/, which must then
    // appear in front of each path read.
    TWorkingDir cwd(dir.path + "/chars");
    TCharacterFile read = ReadCharacterFile("deep/hero.character");
    EXPECT_EQ(read.imageset, "deep/../../imagesets/knight");
    EXPECT_EQ(read.animations[2], "deep/../../animations/default");
    // Works on the text of the path once it is absolute, so the named folders need not exist:
    // chars/deep/../../imagesets/knight under the scratch folder becomes imagesets/knight there.
    auto normal = [](const std::string& p) {
      return std::filesystem::absolute(p).lexically_normal().string();
    };
    EXPECT_EQ(normal(read.imageset), character.imageset);
    ASSERT_EQ(read.animations.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(normal(read.animations[i]), character.animations[i]);
    // The paths were just shown to lead to the same places but are spelled differently, so they
    // are replaced before everything else is compared at once.
    read.imageset = character.imageset;
    read.animations = character.animations;
    EXPECT_EQ(read, character);
  }
  // Read from its own folder the paths are the stored ones.
  TWorkingDir cwd(dir.path + "/chars/deep");
  EXPECT_EQ(ReadCharacterFile("hero.character").imageset, "../../imagesets/knight");
}

TEST(CharacterFileTest, AbsolutePathsUnknownKeysAndDefaults) {
  std::string text = R"({"charmaker": 1, "imageset": "/sets/a", "animations": ["b/c"],
      "comment": {"any": [1, 2]}, "parts": {"arm": {}, "leg": {"cell": 2, "future": true}}})";
  // Only the text is parsed; the second argument supplies the folder. The relative b/c becomes
  // x/b/c, while the absolute /sets/a stays as it is.
  TCharacterFile read = ParseCharacterFile(text, "x/hero.character");
  EXPECT_EQ(read.imageset, "/sets/a");
  EXPECT_EQ(read.animations, (std::vector<std::string>{"x/b/c"}));
  EXPECT_EQ(read.parts["arm"], TPartLook{});
  // The cell is the one given, the missing tint falls back to white, and the unknown key beside
  // them is passed over.
  EXPECT_EQ(read.parts["leg"], (TPartLook{2, 255, 255, 255}));
  EXPECT_EQ(read.zoom, 1);
  EXPECT_EQ(read.options, TExportOptions{});
}

TEST(CharacterFileTest, BadTextIsRefusedWithItsReason) {
  // Left open after the last comma: a case adds one more key and the closing brace, so that key is
  // the only thing wrong with the text.
  const std::string head = R"({"charmaker": 1, "imageset": "s", "animations": ["a"], )";
  // The reason is a piece of the message, not all of it. Among the cases, cell 4294967296 is 2 to
  // the power 32: cut to 32 bits it would turn into 0, a valid cell, so the range must be checked
  // before narrowing.
  struct TCase {
    std::string text;
    std::string reason;
  } cases[] = {
      {"[1, 2]", "it holds no JSON object"},
      {"{\"charmaker\": 1, \"imageset\": ", "it is not JSON text (parse error at line 1"},
      {"\xFF\xFE{}", "it is not JSON text"},
      {"{\"imageset\": \"\xC3\x28\"}", "ill-formed UTF-8"},
      {std::string(1000, '[') + std::string(1000, ']'), "nested deeper than 16 levels"},
      {R"({"charmaker": 2, "imageset": "s"})",
       "saved by a newer version of charmaker (format version 2; this one reads version 1)"},
      {R"({"charmaker": 99999999999999999999})", "\"charmaker\" must be a whole number"},
      {R"({"charmaker": "1"})", "\"charmaker\" must be a whole number from 1 to 1"},
      {R"({"imageset": "s"})", "no format version"},
      {R"({"charmaker": 1, "animations": ["a"]})", "names no image set"},
      {R"({"charmaker": 1, "imageset": 5, "animations": ["a"]})", "\"imageset\" must be a path"},
      {R"({"charmaker": 1, "imageset": "s", "animations": []})", "at least one animation"},
      {R"({"charmaker": 1, "imageset": "s", "animations": [""]})", "\"animations\" must be a path"},
      {head + R"("parts": []})", "\"parts\" must be an object"},
      {head + R"("parts": {"a": {"cell": -1}}})", "\"parts.a.cell\" must be a whole number from 0"},
      {head + R"("parts": {"a": {"cell": 4294967296}}})", "\"parts.a.cell\" must be a whole"},
      {head + R"("parts": {"a": {"cell": 1.5}}})", "\"parts.a.cell\" must be a whole"},
      {head + R"("parts": {"a": {"tint": [1, 2]}}})",
       "\"parts.a.tint\" must be [red, green, blue]"},
      {head + R"("parts": {"a": {"tint": [1, 2, 256]}}})", "\"parts.a.tint\" must be a whole"},
      {head + R"("parts": {"\u0100": {}}})", "has a character above U+00FF"},
      {head + R"("zoom": 0})", "\"zoom\" must be a whole number from 1 to 255"},
      {head + R"("zoom": 1e300})", "\"zoom\" must be a whole number"},
      {head + R"("export": {"padding": 65}})",
       "\"export.padding\" must be a whole number from 0 to 64"},
      {head + R"("export": {"frameMs": 0}})", "\"export.frameMs\" must be a whole number from 1"},
      {head + R"("export": {"background": "pink"}})", "\"export.background\": The background must"},
      {head + R"("export": {"split": 1}})", "\"export.split\" must be true or false"},
  };
  for (const TCase& c : cases) {
    try {
      ParseCharacterFile(c.text, "f/hero.character");
      // Reached only when the parser returned normally. The text is cut to 80 characters because
      // the nesting case alone is 2000 long.
      ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
    } catch (const EMessage& e) {
      std::string message = e.what();
      // Searching backwards from position 0 can match only at the start, so the message must begin
      // with the file's name as it was passed in.
      EXPECT_EQ(message.rfind("Could not open character 'f/hero.character': ", 0), 0u) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
}

TEST(CharacterFileTest, NamesAboveLatin1CannotBeSavedAsOtherTextAndPathsMustBeUtf8) {
  std::string name;
  // C2 80 decodes to U+0080 and C3 BF to U+00FF, the highest character that still fits in one byte
  // of a name.
  EXPECT_TRUE(NameFromUtf8("a\xC2\x80\xC3\xBF", name));
  EXPECT_EQ(name, "a\x80\xFF");
  EXPECT_FALSE(NameFromUtf8("\xC4\x80", name));      // U+0100
  EXPECT_FALSE(NameFromUtf8("\xE2\x82\xAC", name));  // the euro sign
  TScratchDir dir;
  TCharacterFile character = Sample(dir.path);
  // A byte FF occurs in no valid UTF-8. In a part name it is converted as Latin-1, but a path is
  // not converted, so the save must throw.
  character.imageset = dir.path + "/\xFF";
  EXPECT_THROW(WriteCharacterFile(character, dir.path + "/x.character"), EMessage);
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/x.character"));
}
