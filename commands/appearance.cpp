#include "commands/appearance.h"

#include "commands/history.h"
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
  // A value the part already shows is no edit: nothing to undo, nothing unsaved.
  if (Character && IntAt(Character->bodypart, SelectedPart) == CellStepper.value) return;
  if (Character) {
    RecordLook("Cell of " + SelectedPart);
    Character->bodypart[SelectedPart] = IntToText(CellStepper.value);
  }
  Saved = false;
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
  ColorSwatch.color = *chosen;
  ColorSwatch.set = true;
  if (Character) {
    TTextMap& r = Character->bodypartr;
    TTextMap& g = Character->bodypartg;
    TTextMap& b = Character->bodypartb;
    // The tint the part already has is no edit: nothing to undo, nothing unsaved.
    if (IntAt(r, SelectedPart) == chosen->r && IntAt(g, SelectedPart) == chosen->g &&
        IntAt(b, SelectedPart) == chosen->b)
      return;
    RecordLook("Tint of " + SelectedPart);
    r[SelectedPart] = IntToText(chosen->r);
    g[SelectedPart] = IntToText(chosen->g);
    b[SelectedPart] = IntToText(chosen->b);
  }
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
