// What the window's controls show, computed from the document and the view: nothing here is
// kept. After every event the window (app/control_sync.h) computes this and puts what differs
// into the real widgets; the user's changes of a widget reach the commands as arguments.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"
#include "model/state.h"
#include "raster/image.h"

// CellStepper: steps by 1 within lowest..highest, no wrapping.
struct TCellStepperState {
  int lowest = 0;
  int highest = 0;
  int value = 0;
  bool operator==(const TCellStepperState&) const = default;
};

// ColorSwatch: shows the system's default panel colour while no part is shown.
struct TColorSwatchState {
  bool set = false;
  TRgb color;
  bool operator==(const TColorSwatchState&) const = default;
};

struct TControls {
  std::vector<std::string> parts;  // PartCombo: the parts of the image set, in key order
  int part = -1;                   // its shown entry; -1 for none
  TCellStepperState stepper;       // the shown part's cell within its strip
  TColorSwatchState swatch;        // the shown part's tint
  int row = -1;                    // AnimList's selected row (its rows: the document's
                                   // animations, in order); -1 for none
  int speed = 0;                   // SpeedSlider: 0..999, left to right
};

// The parts of set, in key order: PartCombo's entries.
std::vector<std::string> PartsOf(const TImageSet& set);
// The entry of part among PartsOf(set); -1 when the set has no such part.
int PartIndex(const TImageSet& set, const std::string& part);
TControls ControlsOf(const TDocument& doc, const TView& view);
