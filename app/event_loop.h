// The program's one main loop: take the oldest event, run its command, show what changed.
#pragma once

#include "app/event_queue.h"

struct TRawEvent;

extern TEventQueue EventQueue;

// Makes the toolkit's events arrive in EventQueue (GadgetSelect of AnimList gets the
// selected item's animation as its extra).
void InstallEventSink();
void PostRawEvent(const TRawEvent& raw);

// Handles one event: the user's change into its record, the command, then the controls and
// at most one Canvas redraw request.
void HandleEvent(const TEvent& event);

// Runs until the program is ended; returns its exit status. Waits without using the
// processor while no event is waiting.
int RunEventLoop();
