// The pose editor on the real window: its keys and menu items, the overlay on the canvas, the
// mouse dragging a joint through the event queue, and the animation file it ends in.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <array>
#include <deque>

#include "app/control_sync.h"
#include "app/status_text.h"
#include "commands/history.h"
#include "model/anim_file.h"
#include "raster/draw.h"
#include "tests/app/app_fixture.h"
#include "tests/support/scratch.h"
#include "ui/gui_qt.h"

namespace {
// The hip is the root at the middle of the cell, the torso a quarter cell above it, the head
// a quarter above that.
std::shared_ptr<TAnim> StandingAnim(int32_t frames) {
  auto anim = std::make_shared<TAnim>();
  for (int32_t k = 0; k < frames; ++k) {
    auto frame = std::make_shared<TFrame>();
    frame->num = k;
    frame->joints.reserve(3);
    const char* names[] = {"hip", "torso", "head"};
    for (int32_t j = 0; j < 3; ++j) {
      TJoint& joint = frame->joints.emplace_back();
      joint.id = j;
      joint.name = names[j];
      joint.frame = frame.get();
      joint.x = 0.5f;
      joint.y = 0.5f - 0.25f * float(j);
      if (j > 0) joint.parent = &frame->joints[size_t(j - 1)];
    }
    anim->framelist.push_back(frame);
  }
  return anim;
}

struct PoseWindowTest : AppTest {
  TScratchDir dir;
  QWidget* canvas = nullptr;
  std::string walkPath;
  std::deque<std::string> saveAnswers;
  std::vector<std::string> confirmed;
  // A canvas of 430 x 470 pixels at zoom 1 with 32-pixel cells puts the cell's corner at
  // (199, 219): the hip's handle is centred on pixel (215, 235), the torso's on (215, 227).
  static constexpr int32_t kCornerX = 199, kCornerY = 219;

  void SetUp() override {
    AppTest::SetUp();
    walkPath = dir.Write("animations/walk", EncodeAnim(*StandingAnim(2)));
    Doc.imageset.size = 32;
    Doc.animations = {LoadAnimFile(walkPath, "walk")};
    View.anim = Doc.animations[0];
    View.frame = View.anim->framelist[0];
    View.frameDelay = -1;
    StartHistory(editor);
    dialogs.saveFileIn = [this](const std::string&, const std::string&) {
      std::string answer = saveAnswers.empty() ? "" : saveAnswers.front();
      if (!saveAnswers.empty()) saveAnswers.pop_front();
      return answer;
    };
    dialogs.confirm = [this](const std::string& text, bool) {
      confirmed.push_back(text);
      return false;
    };
    ShowWindow();
    canvas = GadgetWidget(Gadgets.canvas);
    ASSERT_EQ(SurfaceWidth(*CanvasSurface), 430);
    ASSERT_EQ(SurfaceHeight(*CanvasSurface), 470);
  }
  void Mouse(QEvent::Type type, int32_t x, int32_t y, Qt::KeyboardModifiers modifiers = {}) {
    QPointF at(x + 0.5, y + 0.5);
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(canvas, &event);
  }
  // A drag of the mouse from one canvas pixel to another, through the queue, handled.
  void Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    Mouse(QEvent::MouseButtonPress, fromX, fromY);
    for (int32_t k = 1; k <= 4; ++k) {
      Mouse(QEvent::MouseMove, fromX + (toX - fromX) * k / 4, fromY + (toY - fromY) * k / 4);
    }
    Mouse(QEvent::MouseButtonRelease, toX, toY);
    HandleWaiting();
  }
  void Choose(TGadget* item) {
    for (QAction* action : window->findChildren<QAction*>()) {
      if (action->text().toStdString() == DescribeGadget(item).text) action->trigger();
    }
    HandleWaiting();
  }
  std::array<uint8_t, 4> CanvasPixel(int32_t x, int32_t y) {
    HandleEvent(context, {EventGadgetPaint, Gadgets.canvas});
    std::array<uint8_t, 4> rgba{};
    ReadPixels(*CanvasSurface, x, y, 1, 1, rgba.data());
    return rgba;
  }
};

TEST_F(PoseWindowTest, PShowsTheJointsAndTheMouseDragsOneAsOneUndoStep) {
  // Without Edit Pose the hip's handle is not drawn, and a drag changes nothing.
  const std::array<uint8_t, 4> checkerboard = CanvasPixel(215, 235);
  Drag(215, 227, 223, 235);
  EXPECT_FALSE(CanUndo(editor));

  Key(Qt::Key_P);
  EXPECT_TRUE(View.editPose);
  EXPECT_TRUE(ItemChecked(MenuItem("edit pose")));
  EXPECT_NE(CanvasPixel(215, 235), checkerboard) << "no handle drawn over the hip";

  // The torso turns about the hip to point right.
  Drag(215, 227, 223, 235);
  EXPECT_EQ(UndoText(editor), "Undo Pose");
  ASSERT_EQ(View.joint, 1);
  const TFrame& posed = *View.frame;
  EXPECT_NEAR(posed.joints[1].x, 0.75f, 1e-6);
  EXPECT_NEAR(posed.joints[1].y, 0.5f, 1e-6);
  EXPECT_NEAR(posed.joints[2].x, 1.0f, 1e-6);
  EXPECT_EQ(View.anim, Doc.animations[0]);
  EXPECT_EQ(ItemText(Gadgets.animList, 0), "walk*");
  EXPECT_EQ(LookStatusText(editor),
            "walk: frame 1 of 2  |  joint torso: angle 0.0\u00B0, length 0.250  |  zoom 1\u00D7");
  // The torso's handle now lies where the pointer let go, drawn in the highlight colour.
  EXPECT_EQ(CanvasPixel(kCornerX + 24, kCornerY + 16), (std::array<uint8_t, 4>{255, 255, 0, 255}));

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(CanUndo(editor));
  EXPECT_EQ(View.frame, Doc.animations[0]->framelist[0]);
  EXPECT_FLOAT_EQ(View.frame->joints[1].x, 0.5f);
  EXPECT_FLOAT_EQ(View.frame->joints[1].y, 0.25f);
  EXPECT_EQ(ItemText(Gadgets.animList, 0), "walk");
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NEAR(View.frame->joints[1].x, 0.75f, 1e-6);
}

TEST_F(PoseWindowTest, ArrowKeysOnTheCanvasNudgeTheSelectedJoint) {
  Key(Qt::Key_P);
  Drag(215, 227, 215, 227);  // a click: picks the torso
  EXPECT_FALSE(CanUndo(editor));
  canvas->setFocus(Qt::OtherFocusReason);
  Key(Qt::Key_Right);
  Key(Qt::Key_Up);
  EXPECT_FLOAT_EQ(View.frame->joints[1].x, 0.5f + 1.0f / 32);
  EXPECT_FLOAT_EQ(View.frame->joints[1].y, 0.25f - 1.0f / 32);
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(CanUndo(editor));
  // A root gives its place rather than a bone; the part and tint come back without a joint.
  Drag(215, 235, 215, 235);
  View.part = "hip";
  EXPECT_EQ(LookStatusText(editor),
            "walk: frame 1 of 2  |  joint hip (root): 0.500, 0.500  |  zoom 1\u00D7");
  Key(Qt::Key_P);
  EXPECT_EQ(LookStatusText(editor).rfind("hip: cell 1 of 0  |  tint 255, 255, 255  |  walk", 0), 0u)
      << LookStatusText(editor);
}

TEST_F(PoseWindowTest, SaveAnimationAsWritesTheFileAndTheListNamesIt) {
  Key(Qt::Key_P);
  Drag(215, 227, 223, 235);
  const std::string runPath = dir.path + "/animations/run";
  saveAnswers = {runPath};
  Choose(MenuItem("save animation as"));
  EXPECT_EQ(ReadBytes(runPath), EncodeAnim(*View.anim));
  auto back = LoadAnimFile(runPath, "run");
  EXPECT_NEAR(back->framelist[0]->joints[1].x, 0.75f, 1e-6);
  EXPECT_EQ(ItemText(Gadgets.animList, 0), "run");
  // The walk file is as it was.
  EXPECT_EQ(ReadBytes(walkPath), EncodeAnim(*StandingAnim(2)));

  // Edited again and saved in place with its keys.
  Drag(223, 235, 215, 243);
  EXPECT_EQ(ItemText(Gadgets.animList, 0), "run*");
  Key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(ItemText(Gadgets.animList, 0), "run");
  EXPECT_EQ(ReadBytes(runPath), EncodeAnim(*View.anim));
}

TEST_F(PoseWindowTest, QuittingAsksAboutAnUnsavedAnimationByName) {
  Key(Qt::Key_P);
  Drag(215, 227, 223, 235);
  Key(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(confirmed, std::vector<std::string>{"Animation 'walk' has not been saved. Exit?"});
  EXPECT_FALSE(context.exit.requested);
  Key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  Key(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(context.exit.requested);
  EXPECT_EQ(confirmed.size(), 1u);
}

TEST_F(PoseWindowTest, FrameKeysEditTheShownAnimation) {
  Key(Qt::Key_Insert);
  EXPECT_EQ(View.anim->framelist.size(), 3u);
  EXPECT_EQ(View.frame->num, 1);
  Key(Qt::Key_Comma, Qt::ControlModifier);
  EXPECT_EQ(View.frame->num, 0);
  Key(Qt::Key_Period, Qt::ControlModifier);
  EXPECT_EQ(View.frame->num, 1);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(View.anim->framelist.size(), 2u);
  EXPECT_EQ(UndoText(editor), "Undo Delete Frame");
  Key(Qt::Key_O);
  EXPECT_TRUE(View.onionSkin);
  EXPECT_TRUE(ItemChecked(MenuItem("onion skin")));
}

// Moves of a drag merge into the last waiting move only, so that a press or a release never
// changes places with a move.
TEST(PoseEventQueue, MovesMergeOnlyIntoTheLastWaitingMove) {
  TEventQueue queue;
  int canvasTag = 0;
  auto* canvas = reinterpret_cast<TGadget*>(&canvasTag);
  auto mouse = [canvas](int32_t id, int32_t x) {
    TEvent event(id, canvas);
    event.x = x;
    return event;
  };
  PostEvent(queue, mouse(EventCanvasMove, 1));
  PostEvent(queue, mouse(EventCanvasMove, 2));
  PostEvent(queue, mouse(EventCanvasRelease, 3));
  PostEvent(queue, mouse(EventCanvasPress, 4));
  PostEvent(queue, mouse(EventCanvasMove, 5));
  PostEvent(queue, mouse(EventCanvasMove, 6));
  std::vector<std::pair<int32_t, int32_t>> taken;
  while (auto event = TakeEvent(queue)) taken.emplace_back(event->id, event->x);
  EXPECT_EQ(taken, (std::vector<std::pair<int32_t, int32_t>>{{EventCanvasMove, 2},
                                                             {EventCanvasRelease, 3},
                                                             {EventCanvasPress, 4},
                                                             {EventCanvasMove, 6}}));
}
}  // namespace
