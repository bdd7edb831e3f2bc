// Appearance commands: body part, cell, tint and zoom. Handlers change state, never draw.
#pragma once

#include "commands/context.h"

// PartCombo action: the user picked entry index of the part list (the set's parts in key
// order); an index outside the list changes nothing.
void SelectPart(const TDocument& doc, TView& view, int index);
// CellStepper action: the stepper was set to cell; one undo step when the shown part did not
// show that cell already and its strip has it.
void SetCell(TEditor& editor, int cell);
// Character > Previous Part / Next Part: the part list's entry before or after the one shown,
// applied as the user's pick; nothing at either end.
void StepPart(const TDocument& doc, TView& view, int step);
// Character > Previous Cell / Next Cell: the stepper one step down or up within its range,
// applied as the stepper's own step; nothing at either end or with no part shown.
void StepCell(TEditor& editor, int step);
// ColorButton action.
void SetTint(TContext& context);
// ZoomInButton / ZoomOutButton actions: a view setting that the character file keeps, neither
// an undo step nor a change.
void ZoomIn(TDocument& doc, TView& view);
void ZoomOut(TDocument& doc, TView& view);
