// The window follows the drawing its image set was made from: saving the drawing again, in
// place or by a rename over it as paint programs do, updates the set with a word in the status
// bar and no box, until Image Set > Update When the Drawing Changes is turned off.
#include <QTest>
#include <filesystem>

#include "commands/drawings.h"
#include "model/imageset.h"
#include "os/files.h"
#include "tests/app/look_window.h"
#include "ui/file_watch.h"

namespace fs = std::filesystem;

namespace {
struct DrawingWatchWindowTest : LookWindowTest {
  std::unique_ptr<TWorkingDir> cwd;

  void SetUp() override {
    LookWindowTest::SetUp();
    fs::copy(CHARMAKER_DATA_DIR, root.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    cwd = std::make_unique<TWorkingDir>(root.path);
  }
  void TearDown() override {
    WatchFile("");
    cwd.reset();
    LookWindowTest::TearDown();
  }
  // Chooses a menu item as the user does, and lets the loop handle it.
  void Choose(TGadget* item) {
    PostEvent(program.events, TEvent{EventGadgetAction, item});
    HandleWaiting();
  }
  // Waits for the watch to report a save (settling takes 300 ms), and lets the loop handle it.
  bool SaveSeen(int timeoutMs = 5000) {
    bool seen = QTest::qWaitFor([this] { return !Waiting(program.events, EventFileSaved).empty(); },
                                timeoutMs);
    HandleWaiting();
    return seen;
  }
  // The template of set at scale 1, as a paint program would save it.
  void SaveTemplateOf(const std::string& set, const std::string& path) {
    TContext maker;
    maker.editor.doc.imageset = LoadImageSet(set);
    maker.dialogs.askNumber = [](const auto&...) { return std::optional<int32_t>(1); };
    maker.dialogs.saveFile = [path](const auto&...) { return path; };
    WriteDrawingTemplateCommand(maker);
    shown.clear();
  }
};
}  // namespace

TEST_F(DrawingWatchWindowTest, SavingTheDrawingUpdatesTheSetUntilTheWatchIsTurnedOff) {
  SaveTemplateOf("pixel", "art.ora");
  dialogs.openTypedFile = [](const auto&...) { return std::string("art.ora"); };
  dialogs.askText = [](const auto&...) { return std::optional<std::string>("mine"); };
  Choose(MenuItem("new image set from drawing"));
  ASSERT_EQ(Doc.imageset.folder, "imagesets/mine");
  EXPECT_EQ(WatchedFile(), "art.ora");
  EXPECT_TRUE(ItemChecked(MenuItem("follow the drawing")));

  // A paint program that writes a new file and renames it over the drawing.
  SaveTemplateOf("robot", "art.ora.new");
  fs::rename("art.ora.new", "art.ora");
  ASSERT_TRUE(SaveSeen());
  EXPECT_EQ(StatusBarText(), "Updated mine from art.ora: 8 parts");
  EXPECT_EQ(Doc.imageset.size, LoadImageSet("robot").size);
  EXPECT_EQ(shown, std::vector<TShownBox>{});

  // Then one that writes the file in place: the new file is watched too.
  SaveTemplateOf("pixel", "art.ora");
  ASSERT_TRUE(SaveSeen());
  EXPECT_EQ(Doc.imageset.size, 36);
  EXPECT_EQ(UndoText(editor), "Undo Update from Drawing");
  EXPECT_EQ(shown, std::vector<TShownBox>{});

  Choose(MenuItem("follow the drawing"));
  EXPECT_FALSE(ItemChecked(MenuItem("follow the drawing")));
  EXPECT_EQ(WatchedFile(), "");
  SaveTemplateOf("robot", "art.ora");
  EXPECT_FALSE(SaveSeen(1000));
  EXPECT_EQ(Doc.imageset.size, 36);
}
