// What the window says after an export: the sheet's size in the status bar, and a warning with
// the success message when the sheet is larger than many GPUs load.
#include <filesystem>

#include "commands/editor.h"
#include "commands/export.h"
#include "commands/history.h"
#include "gtest/gtest.h"
#include "model/dialogs.h"
#include "tests/support/scratch.h"

namespace {
// Exports small documents into a scratch folder and collects the messages in notes and the status
// bar texts in statuses, in order of arrival, so a test that exports twice finds the first message
// at index 0 and the latest status at the back.
struct ExportSizesCommandTest : testing::Test {
  TContext context;  // what the window gives the commands: the editor and the requesters
  TEditor& editor = context.editor;
  TDialogs& dialogs = context.dialogs;
  TDocument& Doc = editor.doc;
  TView& View = editor.view;
  TScratchDir dir;
  std::vector<std::string> notes, statuses;
  void SetUp() override {
    ResetEditor(editor);
    dialogs.notify = [this](const std::string& text, bool) { notes.push_back(text); };
    dialogs.status = [this](const std::string& text) { statuses.push_back(text); };
    Doc.imageset.size = 8;
    Doc.animations = {Anim("walk", 3), Anim("run", 1)};
    StartHistory(editor);
  }
  void TearDown() override {
    ResetEditor(editor);
    StartHistory(editor);
  }
  // The frames stay empty: the sizes tested come from the frame counts and the frame size alone.
  static std::shared_ptr<TAnim> Anim(const std::string& name, int frames) {
    auto anim = std::make_shared<TAnim>();
    anim->name = name;
    for (int k = 0; k < frames; ++k) anim->framelist.push_back(std::make_shared<TFrame>());
    return anim;
  }
};
}  // namespace

TEST_F(ExportSizesCommandTest, TheStatusBarNamesTheSheetsSize) {
  // Used instead of the set's size of 8: the longest row is 3 x 16 = 48 pixels wide, and two
  // animations make 2 x 16 = 32 high.
  Doc.options.frameSize = 16;
  ExportSheet(context, dir.path + "/hero.png");
  EXPECT_EQ(statuses, std::vector<std::string>{"Exported hero.png, 48 \u00d7 32 pixels"});
  // Now each animation gets its own sheet, walk 48 x 16 and run 16 x 16, and the text gives the
  // largest.
  Doc.options.split = true;
  ExportSheet(context, dir.path + "/hero.png");
  EXPECT_EQ(statuses.back(), "Exported 2 sheets, each at most 48 \u00d7 16 pixels");
  EXPECT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].find("Warning"), std::string::npos);
}

TEST_F(ExportSizesCommandTest, ASheetWiderThanGpusLoadIsWrittenWithAWarning) {
  // 128 frames would be exactly 8192 pixels wide, so 129 is the first count over the limit named
  // in the warning.
  Doc.animations = {Anim("long", 129)};
  Doc.options.frameSize = 64;  // 129 x 64 = 8256 pixels wide
  const std::string path = dir.path + "/wide.png";
  ExportSheet(context, path);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(notes, std::vector<std::string>{
                       "Export successful.\n" + path + "\n" + dir.path +
                       "/wide.json\n\nWarning: the sheet is 8256 \u00d7 64 pixels; many GPUs load "
                       "at most 8192 (phones 4096). The packed layout or one sheet per animation "
                       "makes it smaller."});
  // The status bar gives the size alone; the warning is left to the message.
  EXPECT_EQ(statuses, std::vector<std::string>{"Exported wide.png, 8256 \u00d7 64 pixels"});
}

// The success message names every file written beside the sheets.
TEST_F(ExportSizesCommandTest, TheMessageNamesTheGodotResourceAndThePreviews) {
  Doc.options.frameSize = 16;
  Doc.options.godot = true;
  Doc.options.preview = TPreviewKind::Gif;
  ExportSheet(context, dir.path + "/hero.png");
  const std::string d = dir.path + "/hero";
  // The order counts: sheet, atlas, Godot resource, then one GIF per animation in list order.
  EXPECT_EQ(notes, std::vector<std::string>{"Export successful.\n" + d + ".png\n" + d + ".json\n" +
                                            d + ".tres\n" + d + "-walk.gif\n" + d + "-run.gif"});
  // The message is only text, so the files themselves are looked for too.
  for (const char* file : {".tres", "-walk.gif", "-run.gif"}) {
    EXPECT_TRUE(std::filesystem::exists(d + file)) << file;
  }
}
