#include "commands/animations.h"

#include <exception>

#include "commands/history.h"
#include "model/anim_file.h"
#include "model/controls.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gui.h"

namespace {
constexpr int32_t PlayDelay = 500;      // ms per frame after Play, whatever the slider shows
constexpr int32_t StoppedDelay = -1;    // any delay of 0 or less stops playback
constexpr int32_t SlowestDelay = 1000;  // ms per frame with the slider at 0

// Moves by step from the frame shown; SetFrame wraps into the animation shown.
void StepFrame(int32_t step) {
  if (View.frame) SetFrame(View.frame->num + step);
}
}  // namespace

void SelectAnim(const std::shared_ptr<TAnim>& extra) {
  if (AnimList.selected < 0 || !extra) return;
  View.anim = extra;
  // The frame number carries over, so the canvas shows the selected animation at once.
  StepFrame(0);
  RequestCanvasRedraw();
}

void AddAnim() {
  AddAnimPath(Dialogs.openFile("Load animation...", "animations/"));
}

bool AddAnimPath(const std::string& path) {
  std::string name = LastPathComponent(path);
  if (name.empty()) return false;
  std::shared_ptr<TAnim> anim;
  try {
    anim = LoadAnimFile(path, name);
  } catch (const std::exception& failure) {
    Dialogs.notify(failure.what(), true);
    return false;
  }
  RecordChange("Add Animation");
  Doc.animations.push_back(anim);
  ShowStatusMessage("Added animation " + anim->name);
  return true;
}

void DeleteAnim() {
  int selected = AnimList.selected;
  bool removable =
      selected >= 0 && size_t(selected) < Doc.animations.size() && Doc.animations.size() > 1;
  if (!removable) {
    Dialogs.notify("At least one animation is required!", false);
    return;
  }
  // The view keeps its own reference, so a removed current animation goes on playing.
  RecordChange("Delete Animation");
  Doc.animations.erase(Doc.animations.begin() + selected);
  AnimList.selected = -1;
}

void PrevFrame() {
  StepFrame(-1);
  RequestCanvasRedraw();
}

void NextFrame() {
  StepFrame(+1);
  RequestCanvasRedraw();
}

void Play() {
  View.frameDelay = PlayDelay;
}

void Stop() {
  View.frameDelay = StoppedDelay;
}

void PlayOrStop() {
  if (View.frameDelay > 0) {
    Stop();
  } else {
    Play();
  }
}

void SetSpeed() {
  View.frameDelay = SlowestDelay - SpeedSlider.value;
}

void PlaybackTick() {
  if (View.frameDelay <= 0) return;
  uint32_t now = ClockMilliseconds();
  // The clock wraps at 2^32; the signed difference stays right across the wrap.
  int32_t elapsed = int32_t(now - uint32_t(View.lastFrameTime));
  if (elapsed < View.frameDelay) return;
  // Measured from this advance, not from when it was due: lost time is never made up.
  View.lastFrameTime = int32_t(now);
  StepFrame(+1);
  RequestCanvasRedraw();
}
