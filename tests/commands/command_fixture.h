// Shared fixture for command tests: fresh program state, scripted requesters that record
// what they were asked, and a frozen clock.
#pragma once

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/appearance.h"
#include "commands/context.h"
#include "commands/history.h"
#include "gtest/gtest.h"
#include "model/controls.h"
#include "model/dialogs.h"
#include "model/records.h"
#include "os/clock.h"

struct TShownBox {
  std::string text;
  bool serious = false;
  bool operator==(const TShownBox&) const = default;
};

inline void PrintTo(const TShownBox& box, std::ostream* out) {
  *out << (box.serious ? "serious " : "") << '"' << box.text << '"';
}

inline void PrintTo(const TRgb& rgb, std::ostream* out) {
  *out << '(' << int(rgb.r) << ", " << int(rgb.g) << ", " << int(rgb.b) << ')';
}

struct TAskedRequester {
  std::string title;
  std::string folder;
  bool operator==(const TAskedRequester&) const = default;
};

inline void PrintTo(const TAskedRequester& asked, std::ostream* out) {
  *out << '"' << asked.title << "\" in \"" << asked.folder << '"';
}

struct CommandTest : testing::Test {
  TContext context;  // what the window gives the commands: the editor and the requesters
  TEditor& editor = context.editor;
  TDialogs& dialogs = context.dialogs;
  TDocument& Doc = editor.doc;
  TView& View = editor.view;
  std::deque<std::string> pathAnswers;  // openFile and chooseFolder answer these in turn
  std::deque<std::optional<TRgb>> colorAnswers;
  std::vector<TAskedRequester> asked;
  std::vector<TRgb> colorInitials;
  std::vector<TShownBox> shown;

  void SetUp() override {
    SetTestClock(0);
    auto answerPath = [this](const std::string& title, const std::string& folder) {
      asked.push_back({title, folder});
      std::string answer;
      if (!pathAnswers.empty()) {
        answer = pathAnswers.front();
        pathAnswers.pop_front();
      }
      return answer;
    };
    dialogs.openFile = answerPath;
    dialogs.chooseFolder = answerPath;
    dialogs.chooseColour = [this](TRgb initial) {
      colorInitials.push_back(initial);
      std::optional<TRgb> answer;
      if (!colorAnswers.empty()) {
        answer = colorAnswers.front();
        colorAnswers.pop_front();
      }
      return answer;
    };
    dialogs.notify = [this](const std::string& text, bool serious) {
      shown.push_back({text, serious});
    };
  }

  // What the controls show now.
  TControls Controls() const { return ControlsOf(editor.doc, editor.view); }

  // The user's own edits of the part shown: the stepper set to cell, and Color answered
  // with rgb.
  void ChangeCell(int cell) { SetCell(editor, cell); }
  void ChangeTint(TRgb rgb) {
    colorAnswers = {rgb};
    SetTint(context);
  }

  void TearDown() override { SetTestClock(std::nullopt); }
};

// An animation of frameCount frames, one joint each, whose x tells the frames apart.
inline std::shared_ptr<TAnim> MakeAnim(const std::string& name, int frameCount) {
  auto anim = std::make_shared<TAnim>();
  anim->name = name;
  for (int k = 0; k < frameCount; ++k) {
    auto frame = std::make_shared<TFrame>();
    frame->num = k;
    TJoint joint;
    joint.name = "torso";
    joint.x = float(k);
    frame->joints.push_back(joint);
    frame->joints.back().frame = frame.get();
    anim->framelist.push_back(frame);
  }
  return anim;
}

// Makes anim current at frame, and lists it as the only row, as start-up does (the history
// starts afresh).
inline void ShowAnim(TEditor& editor, const std::shared_ptr<TAnim>& anim, int frame = 0) {
  editor.view.anim = anim;
  editor.view.frame = anim->framelist[size_t(frame)];
  editor.doc.animations = {anim};
  StartHistory(editor);
}

// Everything a command may change, to prove that a failed or cancelled command changed
// nothing.
struct TStateSnapshot {
  TDocument doc;
  bool modified, canUndo;
  std::string selectedPart;
  std::shared_ptr<TAnim> currentAnim;
  std::shared_ptr<TFrame> currentFrame;
  int32_t frameDelay, lastFrameTime, row, speed;
  TControls controls;
  explicit TStateSnapshot(const TEditor& editor)
      : doc(editor.doc),
        modified(IsModified(editor)),
        canUndo(CanUndo(editor)),
        selectedPart(editor.view.part),
        currentAnim(editor.view.anim),
        currentFrame(editor.view.frame),
        frameDelay(editor.view.frameDelay),
        lastFrameTime(editor.view.lastFrameTime),
        row(editor.view.row),
        speed(editor.view.speed),
        controls(ControlsOf(editor.doc, editor.view)) {}
};

inline void ExpectUnchanged(const TEditor& editor, const TStateSnapshot& before) {
  TStateSnapshot now(editor);
  EXPECT_TRUE(SameCharacter(now.doc, before.doc));
  EXPECT_EQ(now.doc.zoom, before.doc.zoom);
  EXPECT_EQ(now.doc.path, before.doc.path);
  EXPECT_EQ(now.modified, before.modified);
  EXPECT_EQ(now.canUndo, before.canUndo);
  EXPECT_EQ(now.selectedPart, before.selectedPart);
  EXPECT_EQ(now.currentAnim, before.currentAnim);
  EXPECT_EQ(now.currentFrame, before.currentFrame);
  EXPECT_EQ(now.frameDelay, before.frameDelay);
  EXPECT_EQ(now.lastFrameTime, before.lastFrameTime);
  EXPECT_EQ(now.row, before.row);
  EXPECT_EQ(now.speed, before.speed);
  EXPECT_EQ(now.controls.parts, before.controls.parts);
  EXPECT_EQ(now.controls.part, before.controls.part);
  EXPECT_EQ(now.controls.stepper, before.controls.stepper);
  EXPECT_EQ(now.controls.swatch, before.controls.swatch);
}

// Gives the editor an image set of the named parts (name -> cell count) without files, a
// fresh character, and the first part shown as start-up does.
inline void GiveParts(TEditor& editor, const std::vector<std::pair<std::string, int>>& parts) {
  TDocument& doc = editor.doc;
  doc.imageset.strips.clear();
  for (const auto& [name, cells] : parts) {
    auto strip = std::make_shared<TImageStrip>();
    strip->cells.resize(size_t(cells));
    doc.imageset.strips[name] = strip;
  }
  doc.imageset.size = 32;
  doc.look = DefaultLook(doc.imageset);
  editor.view.part = doc.imageset.strips.empty() ? "" : doc.imageset.strips.begin()->first;
  StartHistory(editor);  // as start-up leaves it: nothing to undo, nothing unsaved
}
