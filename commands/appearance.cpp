#include "commands/appearance.h"

#include <algorithm>

#include "model/controls.h"
#include "model/state.h"

namespace {
// A tint component as the maps hold it, kept within a byte as the swatch shows it.
uint8_t TintAt(const TTextMap& map, const std::string& part) {
  return uint8_t(IntAt(map, part));
}
}  // namespace

void SelectPart() {
  ApplyShownPart();
}

void ApplyShownPart() {
  int index = PartCombo.selected;
  if (index < 0 || size_t(index) >= PartCombo.items.size()) {
    // Nothing is shown, so the stepper and Color must not appear to edit any part.
    SelectedPart.clear();
    CellStepper = {};
    ColorSwatch.set = false;
    return;
  }
  SelectedPart = PartCombo.items[size_t(index)];
  CellStepper.lowest = 0;
  CellStepper.highest = IntAt(PartCellCounts, SelectedPart) - 1;
  CellStepper.value = Character ? IntAt(Character->bodypart, SelectedPart) : 0;
  if (Character) {
    ColorSwatch.color = {TintAt(Character->bodypartr, SelectedPart),
                         TintAt(Character->bodypartg, SelectedPart),
                         TintAt(Character->bodypartb, SelectedPart)};
    ColorSwatch.set = true;
  }
}

void SetCell() {
  Saved = false;
  if (Character) Character->bodypart[SelectedPart] = IntToText(CellStepper.value);
}

void StepPart(int step) {
  int next = PartCombo.selected + step;
  if (PartCombo.selected < 0 || next < 0 || size_t(next) >= PartCombo.items.size()) return;
  PartCombo.selected = next;
  SelectPart();
}

void StepCell(int step) {
  if (SelectedPart.empty()) return;
  const TCellStepperState& s = CellStepper;
  int next = s.value + step;
  if (next < std::min(s.lowest, s.highest) || next > std::max(s.lowest, s.highest)) return;
  CellStepper.value = next;
  SetCell();
}

void SetTint() {
  std::optional<TRgb> chosen = Dialogs.chooseColor(TRgb{255, 255, 255});
  if (!chosen) return;
  if (Character) {
    Character->bodypartr[SelectedPart] = IntToText(chosen->r);
    Character->bodypartg[SelectedPart] = IntToText(chosen->g);
    Character->bodypartb[SelectedPart] = IntToText(chosen->b);
  }
  ColorSwatch.color = *chosen;
  ColorSwatch.set = true;
  Saved = false;
}

void ZoomIn() {
  if (Zoom < 255) ++Zoom;
  RequestCanvasRedraw();
}

void ZoomOut() {
  if (Zoom > 1) --Zoom;
  RequestCanvasRedraw();
}
