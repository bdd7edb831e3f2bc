// The window's one document and its view. Everything here lives on the GUI thread only;
// nothing is locked.
//
// Who sets what:
//   start-up, Open, New     Doc as a whole (commands/character.cpp), View's animation and frame
//   edit commands           Doc's parts, each change recorded first (commands/history.h)
//   the animation list      View.anim; frame steps and playback move View.frame (SetFrame)
//   pose and frame edits    a copy of the shown animation in its place in Doc's list, and
//                           View.anim and View.frame on the copy (commands/pose.h, frames.h)
// Painting, export and the status bar only read them. charmaker-export never uses them: it
// makes documents of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/document.h"

// A joint drag on the canvas in Edit Pose (commands/pose.h).
struct TPoseDrag {
  int32_t joint = -1;              // the joint dragged, an index into the frame; -1: no drag
  bool stretch = false;            // Shift was held at the press: the bone stretches as well
  int32_t pressX = 0, pressY = 0;  // canvas pixel of the press: back there, the pose is as
                                   // it was at the press
  float offsetX = 0, offsetY = 0;  // cell units: the joint's place minus the pointer's at the
                                   // press, so the joint keeps its place under the pointer
  std::shared_ptr<TFrame> base;    // the frame as it was at the press; every step of the drag
                                   // edits a fresh copy of it
  std::shared_ptr<TFrame> shown;   // the frame the drag showed last; the drag ends when the
                                   // view shows another
  bool recorded = false;           // the drag changed the pose and recorded its one step
};

// What the window shows of the document, which no file keeps.
struct TView {
  std::shared_ptr<TAnim> anim;    // the animation shown and stepped; may have left the list
  std::shared_ptr<TFrame> frame;  // the frame drawn; only SetFrame moves it
  std::string part;               // the body part that the stepper and Color act on
  int32_t frameDelay = 200;       // milliseconds between automatic advances; <= 0 is stopped
  int32_t lastFrameTime = 0;      // clock reading (ms) at the last automatic advance
  bool editPose = false;          // Animation > Edit Pose: the canvas shows the joints and the
                                  // mouse and arrow keys edit them
  bool onionSkin = false;         // Animation > Onion Skin: the neighbouring frames' bones
                                  // show faintly behind, in Edit Pose
  int32_t joint = -1;             // the selected joint, an index into frame; -1: none
  TPoseDrag drag;
};

extern TDocument Doc;
extern TView View;

// Puts the document, the view and the control records back to their start values (tests;
// start-up).
void ResetState();

// Makes frame n of View.anim current. n above the last position wraps by remainder; any
// negative n selects the last frame. With no frames (or no animation) nothing changes.
void SetFrame(int32_t n);
