#include "commands/appearance.h"

#include <algorithm>

#include "commands/history.h"
#include "model/controls.h"
#include "model/state.h"
#include "model/text.h"

void SelectPart() {
  ApplyShownPart();
}

void ApplyShownPart() {
  int index = PartCombo.selected;
  if (index < 0 || size_t(index) >= PartCombo.items.size()) {
    // Nothing is shown, so the stepper and Color must not appear to edit any part.
    View.part.clear();
    CellStepper = {};
    ColorSwatch.set = false;
    return;
  }
  View.part = PartCombo.items[size_t(index)];
  const TPartLook look = PartLookOf(Doc.look, View.part);
  CellStepper.lowest = 0;
  CellStepper.highest = CellCount(Doc.imageset, View.part) - 1;
  CellStepper.value = look.cell;
  ColorSwatch.color = {look.red, look.green, look.blue};
  ColorSwatch.set = true;
}

void SetCell() {
  // A value the part already shows is no edit: nothing to undo, nothing unsaved.
  if (View.part.empty() || PartLookOf(Doc.look, View.part).cell == CellStepper.value) return;
  RecordChange("Cell of " + NameToUtf8(TPartName(View.part)));
  Doc.look[View.part].cell = CellStepper.value;
}

void StepPart(int step) {
  int next = PartCombo.selected + step;
  if (PartCombo.selected < 0 || next < 0 || size_t(next) >= PartCombo.items.size()) return;
  PartCombo.selected = next;
  SelectPart();
}

void StepCell(int step) {
  if (View.part.empty()) return;
  const TCellStepperState& s = CellStepper;
  int next = s.value + step;
  if (next < std::min(s.lowest, s.highest) || next > std::max(s.lowest, s.highest)) return;
  CellStepper.value = next;
  SetCell();
}

void SetTint() {
  std::optional<TRgb> chosen = Dialogs.chooseColor(TRgb{255, 255, 255});
  if (!chosen) return;
  ColorSwatch.color = *chosen;
  ColorSwatch.set = true;
  if (View.part.empty()) return;
  const TPartLook look = PartLookOf(Doc.look, View.part);
  // The tint the part already has is no edit: nothing to undo, nothing unsaved.
  if (look.red == chosen->r && look.green == chosen->g && look.blue == chosen->b) return;
  RecordChange("Tint of " + NameToUtf8(TPartName(View.part)));
  TPartLook& part = Doc.look[View.part];
  part.red = chosen->r;
  part.green = chosen->g;
  part.blue = chosen->b;
}

void ZoomIn() {
  if (Doc.zoom < 255) ++Doc.zoom;
  RequestCanvasRedraw();
}

void ZoomOut() {
  if (Doc.zoom > 1) --Doc.zoom;
  RequestCanvasRedraw();
}
