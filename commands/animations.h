// Animation list and playback commands. Handlers change state, never draw.
#pragma once

#include <memory>

struct TAnim;

// AnimList selection changed; extra is the selected item's object (none when cleared).
void SelectAnim(const std::shared_ptr<TAnim>& extra);
void AddAnim();
void DeleteAnim();
void PrevFrame();
void NextFrame();
void Play();
void Stop();
// Animation > Play/Stop and Enter on the canvas: Stop while playing, otherwise Play.
void PlayOrStop();
void SetSpeed();
// TimerTick: advances one frame once FrameDelay has passed since LastFrameTime.
void PlaybackTick();
