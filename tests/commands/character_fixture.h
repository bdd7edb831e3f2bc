// Fixture for tests that open, save and start characters: a scratch folder laid out like the
// program's working folder (and made the working folder), with two small image sets and three
// animations, and scripted save, open and confirmation requesters.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "codecs/png_writer.h"
#include "model/anim_file.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/scratch.h"

struct CharacterFileTest : CommandTest {
  TScratchDir dir;
  TWorkingDir cwd{dir.path};  // New Character reads imagesets/default, animations/default
  std::deque<std::string> saveAnswers;
  std::deque<bool> confirmAnswers;  // Cancel once these run out
  std::vector<std::string> confirmed, statuses, typedAsked;

  void SetUp() override {
    CommandTest::SetUp();
    // knight (size 16): arm 3 cells, head 2. default (size 8): arm 2 cells, leg 4.
    WriteStrip("imagesets/knight/arm.png", 3);
    WriteStrip("imagesets/knight/head.png", 2);
    dir.Write("imagesets/knight/setinfo",
              std::string("\x10") + "arm\narm.png\n3\nhead\nhead.png\n2\n");
    WriteStrip("imagesets/default/arm.png", 2);
    WriteStrip("imagesets/default/leg.png", 4);
    dir.Write("imagesets/default/setinfo",
              std::string("\x08") + "arm\narm.png\n2\nleg\nleg.png\n4\n");
    dir.Write("animations/default", EncodeAnim(*MakeAnim("default", 2)));
    dir.Write("animations/walk", EncodeAnim(*MakeAnim("walk", 3)));
    dir.Write("animations/run", EncodeAnim(*MakeAnim("run", 2)));
    dir.MakeDir("a");
    dir.MakeDir("b");
    dialogs.saveFile = [this](const std::string&, const std::string&, const std::string&) {
      return Pop(saveAnswers);
    };
    dialogs.openTypedFile = [this](const std::string& title, const std::string& folder,
                                   const std::string& filter, const std::string& extension) {
      typedAsked.push_back(title + "|" + folder + "|" + filter + "|" + extension);
      return Pop(pathAnswers);
    };
    dialogs.confirm = [this](const std::string& text, bool) {
      confirmed.push_back(text);
      bool answer = !confirmAnswers.empty() && confirmAnswers.front();
      if (!confirmAnswers.empty()) confirmAnswers.pop_front();
      return answer;
    };
    dialogs.status = [this](const std::string& text) { statuses.push_back(text); };
  }

  static std::string Pop(std::deque<std::string>& answers) {
    if (answers.empty()) return "";
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }

  // A strip of cells cells, 4 x 4 pixels each.
  void WriteStrip(const std::string& relative, int cells) {
    TRgbaImage strip{4 * cells, 4, std::vector<uint8_t>(size_t(4 * cells * 4 * 4), 200)};
    dir.Write(relative, EncodePng(strip));
  }
};

// The names of the document's animations, in list order.
inline std::vector<std::string> AnimNames(const TEditor& editor) {
  std::vector<std::string> names;
  for (const auto& anim : editor.doc.animations) names.push_back(anim->name);
  return names;
}
