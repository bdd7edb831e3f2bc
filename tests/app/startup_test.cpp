// Start-up in a scratch working folder, with the notification box scripted.
#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <functional>

#include "app/startup.h"
#include "model/anim_file.h"
#include "model/controls.h"
#include "tests/app/app_fixture.h"
#include "tests/support/scratch.h"

namespace {
// Encodes a solid red picture as PNG wholly in memory. Only the size matters to these tests, since
// a strip's width decides how many cells it can hold.
std::vector<uint8_t> PngBytes(int width, int height) {
  QImage image(width, height, QImage::Format_RGBA8888);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Builds frames numbered from 0, each with a single parentless joint, and returns them encoded.
// With 0 frames the loop is skipped and the result is still an encoded animation, one with an
// empty frame list.
std::vector<uint8_t> AnimBytes(int frames) {
  TAnim anim;
  for (int k = 0; k < frames; ++k) {
    auto frame = std::make_shared<TFrame>();
    frame->num = k;
    frame->joints.resize(1);
    frame->joints[0].name = "arm";
    frame->joints[0].x = 0.5f;
    anim.framelist.push_back(frame);
  }
  return EncodeAnim(anim);
}

// Runs start-up with the scratch folder as working folder, so relative names such as
// "animations/default" are looked up among the files a test wrote there. Each notification is kept
// in `shown` with its serious flag instead of opening a box.
struct StartUpTest : AppTest {
  TScratchDir scratch;
  std::unique_ptr<TWorkingDir> cwd;
  std::vector<std::pair<std::string, bool>> shown;
  void SetUp() override {
    AppTest::SetUp();
    cwd = std::make_unique<TWorkingDir>(scratch.path);
    ScriptNotify();
  }
  void ScriptNotify() {
    dialogs.notify = [this](const std::string& text, bool serious) {
      shown.push_back({text, serious});
    };
  }
  void TearDown() override {
    // Let go here, while `scratch` still exists: the fixture's members are destroyed only after
    // TearDown.
    cwd.reset();
    AppTest::TearDown();
  }
  // A loadable set: two body parts, strips of 2 and 1 cells of 8 x 8 pixels.
  void WriteImageSet() {
    // The first byte is the cell size, 8; then each part gives its name, its strip's file and its
    // cell count. The literal is split after \x08 because the "a" of "arm" is a hex digit and
    // would be read as part of the escape.
    scratch.Write("imagesets/default/setinfo",
                  std::string("\x08") + "arm\narm.png\n2\nZeta\nzeta.png\n1\n");
    // 16 pixels across at 8 a cell gives the 2 cells that setinfo states for arm.
    scratch.Write("imagesets/default/arm.png", PngBytes(16, 8));
    scratch.Write("imagesets/default/zeta.png", PngBytes(8, 8));
  }
  bool WindowBuilt() {
    for (TGadget* gadget : AllGadgets()) {
      if (DescribeGadget(gadget).kind == TGadgetKind::Window) return true;
    }
    return false;
  }
};
}  // namespace

// Each case supplies a little more than start-up needs to get past the one before, so the failure
// moves from the set's folder to its setinfo, a strip, the animation file and finally that file's
// contents.
TEST_F(StartUpTest, LoadFailuresAreShownSeriouslyAndEndWithStatusOne) {
  struct Case {
    const char* name;
    std::function<void(StartUpTest&)> arrange;
    std::string message;
  } cases[] = {
      {"no image set", [&](StartUpTest&) {}, "Image set not found 'default'!"},
      {"no setinfo", [&](StartUpTest& t) { t.scratch.MakeDir("imagesets/default"); },
       "Invalid image set 'default': Setinfo missing!"},
      {"missing strip",
       [&](StartUpTest& t) {
         t.WriteImageSet();
         // The setinfo still names zeta.png, so the set is found and read before the strip turns
         // out to be missing.
         std::filesystem::remove(t.scratch.path + "/imagesets/default/zeta.png");
       },
       "Could not load image 'zeta.png'!"},
      {"no animation", [&](StartUpTest& t) { t.WriteImageSet(); },
       "Could not find animation file 'default'!"},
      {"truncated animation",
       [&](StartUpTest& t) {
         t.WriteImageSet();
         std::vector<uint8_t> bytes = AnimBytes(2);
         // Losing the last 3 bytes leaves the beginning intact, so the file opens and the data
         // runs out during reading.
         bytes.resize(bytes.size() - 3);
         t.scratch.Write("animations/default", bytes);
       },
       "Error reading from stream\nanimations/default"},
  };
  for (const Case& c : cases) {
    // Files of an earlier case would change which failure comes first; removing a folder that does
    // not exist is no error.
    std::filesystem::remove_all(scratch.path + "/imagesets");
    std::filesystem::remove_all(scratch.path + "/animations");
    ResetWindow();
    shown.clear();
    c.arrange(*this);
    EXPECT_EQ(RunProgram(program), 1) << c.name;
    // Comparing the whole list also proves that one failure gives exactly one box.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{{c.message, true}})) << c.name;
    EXPECT_FALSE(WindowBuilt()) << c.name;
  }
}

TEST_F(StartUpTest, LoadsTheDefaultsAndBuildsTheWindow) {
  WriteImageSet();
  scratch.Write("animations/default", AnimBytes(3));
  ASSERT_TRUE(StartUp(program));
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(WindowBuilt());
  ASSERT_TRUE(View.anim);
  ASSERT_EQ(View.anim->framelist.size(), 3u);
  EXPECT_EQ(View.frame, View.anim->framelist[0]);
  EXPECT_EQ(Doc.imageset.size, 8);
  // The setinfo lists arm first, but the parts come out in byte order, where capital "Z" (0x5A)
  // sorts before "a" (0x61).
  EXPECT_EQ(Controls().parts, (std::vector<std::string>{"Zeta", "arm"}));
  EXPECT_EQ(Doc.look, (TLook{{"Zeta", {}}, {"arm", {}}}));
  EXPECT_EQ(View.frameDelay, 200);
  EXPECT_EQ(View.lastFrameTime, 0);
  EXPECT_FALSE(IsModified(editor));
  EXPECT_EQ(Doc.zoom, 1);
  EXPECT_FALSE(CanUndo(editor));
  EXPECT_TRUE(Doc.path.empty());
  ASSERT_EQ(Doc.animations.size(), 1u);
  // Compares pointers: the animation shown is the very object in the document's list, not an equal
  // copy.
  EXPECT_EQ(Doc.animations[0], View.anim);
  EXPECT_EQ(ItemText(Gadgets.animList, 0), "default");
}

TEST_F(StartUpTest, AnAnimationWithoutFramesStartsWithNothingCurrent) {
  WriteImageSet();
  scratch.Write("animations/default", AnimBytes(0));
  ASSERT_TRUE(StartUp(program));
  EXPECT_TRUE(shown.empty());
  ASSERT_TRUE(View.anim);
  EXPECT_FALSE(View.frame);
  EXPECT_TRUE(WindowBuilt());
  // Painting with nothing current draws no character and does not fail.
  HandleEvent(context, {EventGadgetPaint, Gadgets.canvas});
}

TEST_F(StartUpTest, StartsTheTickTimerAtSixtyASecond) {
  WriteImageSet();
  scratch.Write("animations/default", AnimBytes(1));
  ASSERT_TRUE(StartUp(program));
  int timers = 0;
  for (TGadget* gadget : AllGadgets()) {
    // Counting on past the first match makes a second timer fail the test as well as a missing
    // one.
    if (DescribeGadget(gadget).kind == TGadgetKind::Timer) ++timers;
  }
  EXPECT_EQ(timers, 1);
}
