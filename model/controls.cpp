#include "model/controls.h"

TAnimListState AnimList;
TPartComboState PartCombo;
TCellStepperState CellStepper;
TColorSwatchState ColorSwatch;
TSpeedSliderState SpeedSlider;
bool CanvasRedrawRequested = false;

void ResetControls() {
  AnimList = {};
  PartCombo = {};
  CellStepper = {};
  ColorSwatch = {};
  SpeedSlider = {};
  CanvasRedrawRequested = false;
}
