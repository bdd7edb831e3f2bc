// Shared fixture for command tests: fresh program state, scripted requesters that record
// what they were asked, and a frozen clock.
#pragma once

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/appearance.h"
#include "commands/history.h"
#include "gtest/gtest.h"
#include "model/controls.h"
#include "model/records.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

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
  std::deque<std::string> pathAnswers;  // openFile and chooseFolder answer these in turn
  std::deque<std::optional<TRgb>> colorAnswers;
  std::vector<TAskedRequester> asked;
  std::vector<TRgb> colorInitials;
  std::vector<TShownBox> shown;

  void SetUp() override {
    ResetState();
    StartHistory();
    SetTestClock(0);
    UseSilentDialogs();
    auto answerPath = [this](const std::string& title, const std::string& folder) {
      asked.push_back({title, folder});
      std::string answer;
      if (!pathAnswers.empty()) {
        answer = pathAnswers.front();
        pathAnswers.pop_front();
      }
      return answer;
    };
    Dialogs.openFile = answerPath;
    Dialogs.chooseFolder = answerPath;
    Dialogs.chooseColor = [this](TRgb initial) {
      colorInitials.push_back(initial);
      std::optional<TRgb> answer;
      if (!colorAnswers.empty()) {
        answer = colorAnswers.front();
        colorAnswers.pop_front();
      }
      return answer;
    };
    Dialogs.notify = [this](const std::string& text, bool serious) {
      shown.push_back({text, serious});
    };
  }

  // The user's own edits of the part shown: the stepper set to cell, and Color answered
  // with rgb.
  static void ChangeCell(int cell) {
    CellStepper.value = cell;
    SetCell();
  }
  void ChangeTint(TRgb rgb) {
    colorAnswers = {rgb};
    SetTint();
  }

  void TearDown() override {
    UseSilentDialogs();
    SetTestClock(std::nullopt);
    ResetState();
    StartHistory();
  }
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
inline void ShowAnim(const std::shared_ptr<TAnim>& anim, int frame = 0) {
  View.anim = anim;
  View.frame = anim->framelist[size_t(frame)];
  Doc.animations = {anim};
  StartHistory();
}

// Everything a command may change, to prove that a failed or cancelled command changed
// nothing.
struct TStateSnapshot {
  TDocument doc = Doc;
  bool modified = IsModified();
  bool canUndo = CanUndo();
  std::string selectedPart = View.part;
  std::shared_ptr<TAnim> currentAnim = View.anim;
  std::shared_ptr<TFrame> currentFrame = View.frame;
  int32_t frameDelay = View.frameDelay;
  int32_t lastFrameTime = View.lastFrameTime;
  TAnimListState animList = AnimList;
  TPartComboState partCombo = PartCombo;
  TCellStepperState cellStepper = CellStepper;
  TColorSwatchState colorSwatch = ColorSwatch;
};

inline void ExpectUnchanged(const TStateSnapshot& before) {
  TStateSnapshot now;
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
  EXPECT_EQ(now.animList.selected, before.animList.selected);
  EXPECT_EQ(now.partCombo.items, before.partCombo.items);
  EXPECT_EQ(now.partCombo.selected, before.partCombo.selected);
  EXPECT_EQ(now.cellStepper.lowest, before.cellStepper.lowest);
  EXPECT_EQ(now.cellStepper.highest, before.cellStepper.highest);
  EXPECT_EQ(now.cellStepper.value, before.cellStepper.value);
  EXPECT_EQ(now.colorSwatch.set, before.colorSwatch.set);
  EXPECT_EQ(now.colorSwatch.color, before.colorSwatch.color);
}

// Gives the program an image set of the named parts (name -> cell count) without files,
// a fresh character and the part list, with the first part applied as start-up does.
inline void GiveParts(const std::vector<std::pair<std::string, int>>& parts) {
  Doc.imageset.strips.clear();
  for (const auto& [name, cells] : parts) {
    auto strip = std::make_shared<TImageStrip>();
    strip->cells.resize(size_t(cells));
    Doc.imageset.strips[name] = strip;
  }
  Doc.imageset.size = 32;
  Doc.look = DefaultLook(Doc.imageset);
  PartCombo.items.clear();
  for (const auto& [name, strip] : Doc.imageset.strips) PartCombo.items.push_back(name);
  PartCombo.selected = PartCombo.items.empty() ? -1 : 0;
  StartHistory();  // as start-up leaves it: nothing to undo, nothing unsaved
}
