// The window program: the context its commands work with and the toolkit's events waiting
// for them. RunProgram owns both for the window's life; the toolkit's callbacks reach them only
// through the event sink that InstallEventSink gives them.
#pragma once

#include "app/event_queue.h"
#include "commands/context.h"

struct TProgram {
  TContext& context;
  TEventQueue events = {};
};
