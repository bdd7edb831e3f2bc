// What the window shows of the document: the view. The window's editor (commands/editor.h)
// holds one next to its document; commands that only move the view take it alone, so they
// cannot reach the document. Painting, export and the status bar only read it.
//
// Who sets what:
//   start-up, Open, New     the animation and frame shown (commands/character.cpp)
//   the animation list      anim and row; frame steps and playback move frame (SetFrame)
//   pose and frame edits    anim and frame on the edited copy listed in the document
//                           (commands/pose.h, frames.h)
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
  std::string part;               // the body part that the part list shows and the stepper
                                  // and Color act on; empty only when the set has no parts
  int32_t row = -1;               // the animation list's selected row; -1: none
  int32_t speed = 0;              // the speed slider's position, 0..999 (slowest to fastest)
  int32_t frameDelay = 200;       // milliseconds between automatic advances; <= 0 is stopped
  int32_t lastFrameTime = 0;      // clock reading (ms) at the last automatic advance
  bool editPose = false;          // Animation > Edit Pose: the canvas shows the joints and the
                                  // mouse and arrow keys edit them
  bool onionSkin = false;         // Animation > Onion Skin: the neighbouring frames' bones
                                  // show faintly behind, in Edit Pose
  int32_t joint = -1;             // the selected joint, an index into frame; -1: none
  TPoseDrag drag;
  bool redraw = false;  // the canvas must be painted again; the window turns it into
                        // one request after the event and clears it
};

// Asks for the canvas to be painted again once the event is handled. Requests merge.
inline void RequestCanvasRedraw(TView& view) {
  view.redraw = true;
}

// Makes frame n of view.anim current. n above the last position wraps by remainder; any
// negative n selects the last frame. With no frames (or no animation) nothing changes.
void SetFrame(TView& view, int32_t n);
