// The drawing commands' tests: a copy of the sample data as the working folder, and scripted
// answers for every requester they use.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>

#include "commands/drawings.h"
#include "commands/history.h"
#include "commands/imagesets.h"
#include "model/imageset.h"
#include "tests/commands/command_fixture.h"
#include "tests/support/scratch.h"

struct DrawingsTest : CommandTest {
  TScratchDir root;
  std::unique_ptr<TWorkingDir> cwd;
  std::deque<int32_t> numbers;
  std::deque<std::string> texts, files;
  std::vector<std::string> questions, statuses, opened;
  bool replace = false;
  bool canOpen = true;  // whether the desktop has a program for drawings

  void SetUp() override {
    CommandTest::SetUp();
    std::filesystem::copy(CHARMAKER_DATA_DIR, root.path, std::filesystem::copy_options::recursive);
    cwd = std::make_unique<TWorkingDir>(root.path);
    dialogs.askNumber = [this](const std::string&, const std::string&, int32_t, int32_t, int32_t) {
      return Next(numbers);
    };
    dialogs.askText = [this](const std::string&, const std::string&, const std::string&) {
      return Next(texts);
    };
    auto file = [this](const auto&...) { return Next(files).value_or(""); };
    dialogs.saveFile = file;
    dialogs.openTypedFile = file;
    dialogs.confirmReplace = [this](const std::string& text) {
      questions.push_back(text);
      return replace;
    };
    dialogs.status = [this](const std::string& text) { statuses.push_back(text); };
    dialogs.openInDefaultProgram = [this](const std::string& path) {
      opened.push_back(path);
      return canOpen;
    };
    Doc.imageset = LoadImageSetFolder("imagesets/pixel", "pixel");
    Doc.look = DefaultLook(Doc.imageset);
    ShowPartOfSet(Doc, View, "");
    StartHistory(editor);
  }
  void TearDown() override { cwd.reset(); }
  // The template of the current set at scale 1 in file, made into the set name and put on:
  // the character now wears a set made from a drawing. Forgets what was shown.
  void MakeSetFromTemplate(const std::string& file, const std::string& name) {
    numbers = {1};
    files = {file};
    WriteDrawingTemplateCommand(context);
    files = {file};
    texts = {name};
    NewImageSetFromDrawingCommand(context);
    ASSERT_EQ(Doc.imageset.folder, "imagesets/" + name);
    shown.clear();
    statuses.clear();
  }
  template <typename T>
  static std::optional<T> Next(std::deque<T>& answers) {
    if (answers.empty()) return std::nullopt;
    T answer = answers.front();
    answers.pop_front();
    return answer;
  }
};
