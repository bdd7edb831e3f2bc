// Animation list and playback commands. Handlers change state, never draw.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/context.h"

struct TAnim;

// AnimList selection changed to row (-1 when cleared); extra is that row's animation, which
// the view then shows (none when cleared).
void SelectAnim(TView& view, int32_t row, const std::shared_ptr<TAnim>& extra);
// AddAnimButton: asks for an animation file and adds it with AddAnimPath.
void AddAnim(TContext& context);
// Loads the animation file at path, named after its last component, and appends it to
// AnimList. A load failure is shown in a serious box and adds nothing. Returns whether it
// added one.
bool AddAnimPath(TContext& context, const std::string& path);
// Removes the animation of the selected row; the view keeps showing it.
void DeleteAnim(TContext& context);
void PrevFrame(TView& view);
void NextFrame(TView& view);
void Play(TView& view);
void Stop(TView& view);
// Animation > Play/Stop and Enter on the canvas: Stop while playing, otherwise Play.
void PlayOrStop(TView& view);
// SpeedSlider action: the slider was set to value (0..999, slowest to fastest).
void SetSpeed(TView& view, int32_t value);
// TimerTick at now (the millisecond clock, os/clock.h): advances one frame once the view's
// frame delay has passed since its last advance.
void PlaybackTick(TView& view, uint32_t now);
