// Puts what the editor says into the real widgets: after every event ShowControls computes the
// controls from the document and the view (model/controls.h) and pushes what changed since it
// last pushed (raising no events). The user's own changes of a widget reach the commands as
// arguments (WithControlState puts the widget's state into the event); the editor then says
// the same, so nothing is pushed back. Only what the editor changed is pushed, so a value the user
// set a moment ago is never undone by an unrelated event handled before it.
#pragma once

struct TContext;
struct TEvent;

// Pushes the controls that differ from what was pushed last (every control when all), then
// the look into the status bar, the menus' texts and the window's title.
void ShowControls(const TContext& context, bool all = false);
// event with its control's current state as its data when it reports the user's change of the
// animation list, the part list, the stepper or the slider. The control itself rather than the
// event's data: they agree unless the program changed the control after the event was raised
// (a refilled list, a new stepper range), and then only the control's own state is sure to
// fit its items and range.
TEvent WithControlState(TEvent event);
