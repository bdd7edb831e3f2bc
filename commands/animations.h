// Animation list and playback commands. Handlers change state, never draw.
#pragma once

#include <memory>
#include <string>

struct TAnim;

// AnimList selection changed; extra is the selected item's object (none when cleared).
void SelectAnim(const std::shared_ptr<TAnim>& extra);
// AddAnimButton: asks for an animation file and adds it with AddAnimPath.
void AddAnim();
// Loads the animation file at path, named after its last component, and appends it to
// AnimList. A load failure is shown in a serious box and adds nothing. Returns whether it
// added one.
bool AddAnimPath(const std::string& path);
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
