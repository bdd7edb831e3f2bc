// Appearance commands: body part, cell, tint and zoom. Handlers change state, never draw.
#pragma once

// PartCombo action: the user picked another entry.
void SelectPart();
// The select-part steps for the entry PartCombo shows, as the program applies them itself
// after filling the list (start-up, image-set switch); raises no event. With no entries,
// SelectedPart is empty and the stepper's range is 0..0.
void ApplyShownPart();
// CellStepper action.
void SetCell();
// Character > Previous Part / Next Part: PartCombo's entry before or after the one shown,
// applied as the user's pick; nothing at either end.
void StepPart(int step);
// Character > Previous Cell / Next Cell: the stepper one step down or up within its range,
// applied as the stepper's own step; nothing at either end or with no part selected.
void StepCell(int step);
// ColorButton action.
void SetTint();
// ZoomInButton / ZoomOutButton actions: a view setting, neither an undo step nor a change.
void ZoomIn();
void ZoomOut();
