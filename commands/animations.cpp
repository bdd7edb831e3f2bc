#include "commands/animations.h"

#include <exception>

#include "commands/history.h"
#include "model/anim_file.h"
#include "model/dialogs.h"
#include "os/files.h"

namespace {
constexpr int32_t PlayDelay = 500;      // ms per frame after Play, whatever the slider shows
constexpr int32_t StoppedDelay = -1;    // any delay of 0 or less stops playback
constexpr int32_t SlowestDelay = 1000;  // ms per frame with the slider at 0

// Moves by step from the frame shown; SetFrame wraps into the animation shown.
void StepFrame(TView& view, int32_t step) {
  if (view.frame) SetFrame(view, view.frame->num + step);
}
}  // namespace

void SelectAnim(TView& view, int32_t row, const std::shared_ptr<TAnim>& extra) {
  view.row = row;
  if (row < 0 || !extra) return;
  view.anim = extra;
  // The frame number carries over, so the canvas shows the selected animation at once.
  StepFrame(view, 0);
  RequestCanvasRedraw(view);
}

void AddAnim(TContext& context) {
  AddAnimPath(context, context.dialogs.openFile("Load animation...", "animations/"));
}

bool AddAnimPath(TContext& context, const std::string& path) {
  TEditor& editor = context.editor;
  std::string name = LastPathComponent(path);
  if (name.empty()) return false;
  std::shared_ptr<TAnim> anim;
  try {
    anim = LoadAnimFile(path, name, editor.versions);
  } catch (const std::exception& failure) {
    context.dialogs.notify(failure.what(), true);
    return false;
  }
  Apply(editor, "Add Animation", [&](TDocument& doc) { doc.animations.push_back(anim); });
  context.dialogs.status("Added animation " + anim->name);
  return true;
}

void DeleteAnim(TContext& context) {
  TEditor& editor = context.editor;
  const int32_t selected = editor.view.row;
  const auto& list = editor.doc.animations;
  bool removable = selected >= 0 && size_t(selected) < list.size() && list.size() > 1;
  if (!removable) {
    context.dialogs.notify("At least one animation is required!", false);
    return;
  }
  // The view keeps its own reference, so a removed current animation goes on playing.
  Apply(editor, "Delete Animation",
        [&](TDocument& doc) { doc.animations.erase(doc.animations.begin() + selected); });
  editor.view.row = -1;
}

void PrevFrame(TView& view) {
  StepFrame(view, -1);
  RequestCanvasRedraw(view);
}

void NextFrame(TView& view) {
  StepFrame(view, +1);
  RequestCanvasRedraw(view);
}

void Play(TView& view) {
  view.frameDelay = PlayDelay;
}

void Stop(TView& view) {
  view.frameDelay = StoppedDelay;
}

void PlayOrStop(TView& view) {
  if (view.frameDelay > 0) {
    Stop(view);
  } else {
    Play(view);
  }
}

void SetSpeed(TView& view, int32_t value) {
  view.speed = value;
  view.frameDelay = SlowestDelay - value;
}

void PlaybackTick(TView& view, uint32_t now) {
  if (view.frameDelay <= 0) return;
  // The clock wraps at 2^32; the signed difference stays right across the wrap.
  int32_t elapsed = int32_t(now - uint32_t(view.lastFrameTime));
  if (elapsed < view.frameDelay) return;
  // Measured from this advance, not from when it was due: lost time is never made up.
  view.lastFrameTime = int32_t(now);
  StepFrame(view, +1);
  RequestCanvasRedraw(view);
}
