// The program's one main loop: take the oldest event, run its command on the editor, show
// what changed.
#pragma once

#include "app/event_queue.h"

struct TEditor;
struct TRawEvent;

// The toolkit's events, waiting. Program-wide because the toolkit delivers them from its own
// callbacks, which know nothing of the program's records.
extern TEventQueue EventQueue;

// Makes the toolkit's events arrive in EventQueue (GadgetSelect of AnimList gets the
// selected item's animation in editor's document as its extra). editor must outlive the sink.
void InstallEventSink(const TEditor& editor);
void PostRawEvent(const TEditor& editor, const TRawEvent& raw);

// Handles one event: the command on editor, then the controls and at most one Canvas redraw
// request. A playback tick changes only the frame shown, so after it only the status bar is
// brought up to date (and the canvas when the frame advanced); after a paint, nothing.
void HandleEvent(TEditor& editor, const TEvent& event);

// Runs until the program is ended; returns its exit status. Waits without using the
// processor while no event is waiting.
int RunEventLoop(TEditor& editor);
