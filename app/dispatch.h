// Which command runs for which event. A menu item's or a button's press runs its action
// (app/actions.h) when the action may run; every other event the window raises (closing,
// the lists, the stepper, the slider, drops, the canvas's mouse and paint, the timer) has a
// row of its own here.
#pragma once

struct TContext;
struct TEvent;

// Runs the command the event calls for on context, then its canvas redraw request. An event
// that nothing matches does nothing.
void Dispatch(TContext& context, const TEvent& event);
