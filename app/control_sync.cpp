#include "app/control_sync.h"

#include <string>
#include <vector>

#include "app/event_queue.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "app/status_text.h"
#include "commands/anim_save.h"
#include "model/controls.h"
#include "model/state.h"
#include "model/text.h"
#include "platform/gui.h"

namespace {
// What the widgets show right now, as last pushed or as the user left them.
struct TShown {
  std::vector<std::string> comboItems;
  int comboSelected = -1;
  std::vector<std::string> listItems;
  int listSelected = -1;
  TCellStepperState stepper;
  TColorSwatchState swatch;
  int sliderValue = 0;
} shown;

std::vector<std::string> ListTexts() {
  std::vector<std::string> texts;
  for (const auto& anim : Doc.animations) texts.push_back(AnimListText(*anim));
  return texts;
}

std::vector<std::string> PartTexts() {
  std::vector<std::string> texts;
  for (const std::string& part : PartCombo.items) texts.push_back(NameToUtf8(TPartName(part)));
  return texts;
}

void FillItems(TGadget* gadget, const std::vector<std::string>& items) {
  ClearItems(gadget);
  for (const std::string& text : items) AddItem(gadget, text);
}
}  // namespace

void ShowControls(bool all) {
  const TWindowGadgets& g = Gadgets;
  if (!g.mainWindow) return;

  bool comboRefilled = all || PartCombo.items != shown.comboItems;
  if (comboRefilled) FillItems(g.partCombo, PartTexts());
  if (comboRefilled || PartCombo.selected != shown.comboSelected) {
    SelectItem(g.partCombo, PartCombo.selected);
  }
  shown.comboItems = PartCombo.items;
  shown.comboSelected = PartCombo.selected;

  std::vector<std::string> texts = ListTexts();
  bool listRefilled = all || texts != shown.listItems;
  if (listRefilled) FillItems(g.animList, texts);
  if (listRefilled || AnimList.selected != shown.listSelected) {
    SelectItem(g.animList, AnimList.selected);
  }
  shown.listItems = std::move(texts);
  shown.listSelected = AnimList.selected;

  const TCellStepperState& s = CellStepper;
  if (all || s.lowest != shown.stepper.lowest || s.highest != shown.stepper.highest) {
    SetRange(g.cellStepper, s.lowest, s.highest);
  }
  if (all || s.value != shown.stepper.value) SetValue(g.cellStepper, s.value);
  shown.stepper = s;

  if (all || ColorSwatch.set != shown.swatch.set || !(ColorSwatch.color == shown.swatch.color)) {
    if (ColorSwatch.set) {
      SetPanelColor(g.colorSwatch, ColorSwatch.color.r, ColorSwatch.color.g, ColorSwatch.color.b);
    } else {
      ResetPanelColor(g.colorSwatch);
    }
  }
  shown.swatch = ColorSwatch;

  if (all || SpeedSlider.value != shown.sliderValue) SetValue(g.speedSlider, SpeedSlider.value);
  shown.sliderValue = SpeedSlider.value;

  ShowLookStatus();
  ShowMenus();
}

// Reads the control itself rather than the event's data: they agree unless the program
// changed the control after the event was raised (a refilled list, a new stepper range), and
// then only the control's own state is sure to fit the record's items and range.
void TakeUserChange(const TEvent& event) {
  const TWindowGadgets& g = Gadgets;
  if (!event.source) return;
  if (event.id == EventGadgetSelect && event.source == g.animList) {
    AnimList.selected = shown.listSelected = SelectedItem(g.animList);
  } else if (event.id == EventGadgetAction && event.source == g.partCombo) {
    PartCombo.selected = shown.comboSelected = SelectedItem(g.partCombo);
  } else if (event.id == EventGadgetAction && event.source == g.cellStepper) {
    CellStepper.value = shown.stepper.value = GadgetValue(g.cellStepper);
  } else if (event.id == EventGadgetAction && event.source == g.speedSlider) {
    SpeedSlider.value = shown.sliderValue = GadgetValue(g.speedSlider);
  }
}
