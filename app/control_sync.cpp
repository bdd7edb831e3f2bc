/*
 * Keeps the widgets in step with the editor by comparing freshly computed controls with a copy of
 * what was last pushed, and setting a widget only where they differ or a full push is asked for.
 * ShowControls is the only writer of that copy and replaces it after the comparisons.
 * WithControlState goes the other way and reads a widget's current state into the event before the
 * command runs.
 */
#include "app/control_sync.h"

#include <string>
#include <vector>

#include "app/event_queue.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "app/status_text.h"
#include "commands/anim_save.h"
#include "commands/context.h"
#include "model/controls.h"
#include "model/text.h"
#include "ui/gui.h"

namespace {
// What was last pushed into the widgets: the editor as it was then, not a record of its own.
// Toolkit glue, like the widgets' handles (app/main_window.h).
struct TPushed {
  TControls controls;
  std::vector<std::string> listItems;
} pushed;

std::vector<std::string> ListTexts(const TEditor& editor) {
  std::vector<std::string> texts;
  for (const auto& anim : editor.doc.animations) {
    texts.push_back(AnimListText(editor.versions, *anim));
  }
  return texts;
}

std::vector<std::string> PartTexts(const std::vector<std::string>& parts) {
  std::vector<std::string> texts;
  for (const std::string& part : parts) texts.push_back(NameToUtf8(TPartName(part)));
  return texts;
}

void FillItems(TGadget* gadget, const std::vector<std::string>& items) {
  ClearItems(gadget);
  for (const std::string& text : items) AddItem(gadget, text);
}
}  // namespace

void ShowControls(const TContext& context, bool all) {
  const TEditor& editor = context.editor;
  const TWindowGadgets& g = Gadgets;
  // Returning here leaves the stored copy untouched, so it still describes what the widgets were
  // really given.
  if (!g.mainWindow) return;
  const TControls now = ControlsOf(editor.doc, editor.view);
  const TControls& was = pushed.controls;

  bool comboRefilled = all || now.parts != was.parts;
  if (comboRefilled) FillItems(g.partCombo, PartTexts(now.parts));
  // A refilled combo needs its selection set again even when the index is the same as before.
  if (comboRefilled || now.part != was.part) SelectItem(g.partCombo, now.part);

  std::vector<std::string> texts = ListTexts(editor);
  bool listRefilled = all || texts != pushed.listItems;
  if (listRefilled) FillItems(g.animList, texts);
  if (listRefilled || now.row != was.row) SelectItem(g.animList, now.row);

  const TCellStepperState& s = now.stepper;
  // The range goes in before the value, so that a new value is set against the limits it belongs
  // to.
  if (all || s.lowest != was.stepper.lowest || s.highest != was.stepper.highest) {
    SetRange(g.cellStepper, s.lowest, s.highest);
  }
  if (all || s.value != was.stepper.value) SetValue(g.cellStepper, s.value);

  if (all || !(now.swatch == was.swatch)) {
    if (now.swatch.set) {
      SetPanelColour(g.colorSwatch, now.swatch.color.r, now.swatch.color.g, now.swatch.color.b);
    } else {
      ResetPanelColour(g.colorSwatch);
    }
  }

  if (all || now.speed != was.speed) SetValue(g.speedSlider, now.speed);

  // was refers to pushed.controls, so this has to follow the last comparison; texts is moved from
  // and not used again.
  pushed = {now, std::move(texts)};
  ShowLookStatus(editor);
  ShowMenus(context);
}

TEvent WithControlState(TEvent event) {
  const TWindowGadgets& g = Gadgets;
  if (!event.source) return event;
  if (event.id == EventGadgetSelect && event.source == g.animList) {
    event.data = SelectedItem(g.animList);
  } else if (event.id == EventGadgetAction && event.source == g.partCombo) {
    event.data = SelectedItem(g.partCombo);
  } else if (event.id == EventGadgetAction && event.source == g.cellStepper) {
    event.data = GadgetValue(g.cellStepper);
  } else if (event.id == EventGadgetAction && event.source == g.speedSlider) {
    event.data = GadgetValue(g.speedSlider);
  }
  // Events of other kinds or from other controls arrive here with their data as it came.
  return event;
}
