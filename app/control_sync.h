// Keeps the real widgets and the control records of model/controls.h in step.
//
// Commands change only the records; after every event ShowControls puts what changed into
// the widgets (raising no events). The user changes the widgets; when the loop takes such an
// event, TakeUserChange writes the change into the record before the command runs. Only
// what a command changed is pushed, so a value the user set a moment ago is never undone by
// an unrelated event handled before it.
#pragma once

struct TEvent;

// Pushes the records that differ from what the widgets show (every record when all), then
// the look into the status bar, the menus' texts and the window's title.
void ShowControls(bool all = false);
// Writes the user's change behind event (its control's current state) into the record.
void TakeUserChange(const TEvent& event);
