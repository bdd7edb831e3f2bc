// The window's one document and its view. Everything here lives on the GUI thread only;
// nothing is locked.
//
// Who sets what:
//   start-up, Open, New     Doc as a whole (commands/character.cpp), View's animation and frame
//   edit commands           Doc's parts, each change recorded first (commands/history.h)
//   the animation list      View.anim; frame steps and playback move View.frame (SetFrame)
// Painting, export and the status bar only read them. charmaker-export never uses them: it
// makes documents of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/document.h"

// What the window shows of the document, which no file keeps.
struct TView {
  std::shared_ptr<TAnim> anim;    // the animation shown and stepped; may have left the list
  std::shared_ptr<TFrame> frame;  // the frame drawn; only SetFrame moves it
  std::string part;               // the body part that the stepper and Color act on
  int32_t frameDelay = 200;       // milliseconds between automatic advances; <= 0 is stopped
  int32_t lastFrameTime = 0;      // clock reading (ms) at the last automatic advance
};

extern TDocument Doc;
extern TView View;

// Puts the document, the view and the control records back to their start values (tests;
// start-up).
void ResetState();

// Makes frame n of View.anim current. n above the last position wraps by remainder; any
// negative n selects the last frame. With no frames (or no animation) nothing changes.
void SetFrame(int32_t n);
