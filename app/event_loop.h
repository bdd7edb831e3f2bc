// The program's one main loop: take the oldest event, run its command on the editor, show
// what changed.
#pragma once

#include "app/event_queue.h"

struct TContext;
struct TProgram;
struct TRawEvent;

// Makes the toolkit's events arrive in program's queue (GadgetSelect of AnimList gets the
// selected item's animation in the editor's document as its extra). program must outlive the
// sink.
void InstallEventSink(TProgram& program);
void PostRawEvent(TProgram& program, const TRawEvent& raw);

// Handles one event: the command on context, then the controls and at most one Canvas redraw
// request. A playback tick changes only the frame shown, so after it only the status bar is
// brought up to date (and the canvas when the frame advanced); after a paint, nothing.
void HandleEvent(TContext& context, const TEvent& event);

// Runs until a command ended the program; returns its exit status. Waits without using the
// processor while no event is waiting.
int RunEventLoop(TProgram& program);
