// What the program-wide controls hold, as plain data. Commands read and change these records;
// the window (app/) shows them in the real widgets after every event and writes the user's
// own changes back before the event is handled. So every command can be tested without a
// window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"

// AnimList shows the document's animations (Doc.animations), one row each, in order; its
// record holds only which row is selected.
struct TAnimListState {
  int selected = -1;  // -1 for none
};

// PartCombo: the body parts of the current image set, in key order.
struct TPartComboState {
  std::vector<std::string> items;
  int selected = -1;  // -1 for none
};

// CellStepper: steps by 1 within lowest..highest, no wrapping.
struct TCellStepperState {
  int lowest = 0;
  int highest = 0;
  int value = 0;
};

// ColorSwatch: shows the system's default panel colour until a colour is set.
struct TColorSwatchState {
  bool set = false;
  TRgb color;
};

// SpeedSlider: 0..999, left to right.
struct TSpeedSliderState {
  int value = 0;
};

extern TAnimListState AnimList;
extern TPartComboState PartCombo;
extern TCellStepperState CellStepper;
extern TColorSwatchState ColorSwatch;
extern TSpeedSliderState SpeedSlider;

// Set by commands that want the Canvas repainted; the event loop turns it into one redraw
// request and clears it. Requests merge.
extern bool CanvasRedrawRequested;
inline void RequestCanvasRedraw() {
  CanvasRedrawRequested = true;
}

void ResetControls();
