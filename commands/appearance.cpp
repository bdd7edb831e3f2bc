/*
 * Handles the commands that change how the character is shown: the selected part, its cell and
 * tint, and the canvas zoom. Picking a part or zooming writes the view or document directly, while
 * cell and tint changes go through Apply under a name built from the part. The step commands work
 * out a neighbouring value and hand it to SelectPart or SetCell, which do their own range checks.
 */
#include "commands/appearance.h"

#include <algorithm>

#include "commands/history.h"
#include "model/controls.h"
#include "model/dialogs.h"
#include "model/text.h"

void SelectPart(const TDocument& doc, TView& view, int index) {
  const std::vector<std::string> parts = PartsOf(doc.imageset);
  if (index < 0 || size_t(index) >= parts.size()) return;
  view.part = parts[size_t(index)];
}

void SetCell(TEditor& editor, int cell) {
  const std::string part = editor.view.part;
  // A value the part already shows is no edit: nothing to undo, nothing unsaved. A cell the
  // strip does not have is none either.
  if (part.empty() || PartLookOf(editor.doc.look, part).cell == cell) return;
  // Cells count from 0, so a strip of 4 cells takes 0 to 3 and a request for 4 ends here.
  if (cell < 0 || cell >= CellCount(editor.doc.imageset, part)) return;
  Apply(editor, "Cell of " + NameToUtf8(TPartName(part)),
        [&](TDocument& doc) { doc.look[part].cell = cell; });
}

void StepPart(const TDocument& doc, TView& view, int step) {
  const int shown = PartIndex(doc.imageset, view.part);
  // Without this return, an index of -1 stepped by +1 would become 0 and select the first part.
  if (shown < 0) return;
  SelectPart(doc, view, shown + step);
}

void StepCell(TEditor& editor, int step) {
  if (editor.view.part.empty()) return;
  const TCellStepperState s = ControlsOf(editor.doc, editor.view).stepper;
  int next = s.value + step;
  // The two ends may come in either order: with lowest 3 and highest 0, stepping 3 by +1 gives 4,
  // which is outside.
  if (next < std::min(s.lowest, s.highest) || next > std::max(s.lowest, s.highest)) return;
  SetCell(editor, next);
}

void SetTint(TContext& context) {
  TEditor& editor = context.editor;
  std::optional<TRgb> chosen = context.dialogs.chooseColour(TRgb{255, 255, 255});
  const std::string part = editor.view.part;
  if (!chosen || part.empty()) return;
  const TPartLook look = PartLookOf(editor.doc.look, part);
  // The tint the part already has is no edit: nothing to undo, nothing unsaved.
  if (look.red == chosen->r && look.green == chosen->g && look.blue == chosen->b) return;
  Apply(editor, "Tint of " + NameToUtf8(TPartName(part)), [&](TDocument& doc) {
    TPartLook& shown = doc.look[part];
    shown.red = chosen->r;
    shown.green = chosen->g;
    shown.blue = chosen->b;
  });
}

void ZoomIn(TDocument& doc, TView& view) {
  if (doc.zoom < 255) ++doc.zoom;
  RequestCanvasRedraw(view);
}

void ZoomOut(TDocument& doc, TView& view) {
  if (doc.zoom > 1) --doc.zoom;
  RequestCanvasRedraw(view);
}
