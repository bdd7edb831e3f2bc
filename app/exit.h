// The ways out of the program.
#pragma once

#include <functional>

struct TEditor;

// Set once the program is to end; the event loop returns ExitStatus then. The loop's own
// flags, program-wide like the event queue: the toolkit's close and terminate requests reach
// the program as events, and whichever command handles them ends the loop.
extern bool ExitRequested;
extern int ExitStatus;

// Ends the program with status (the loop returns it).
void EndProgram(int status);
// WindowClose and AppTerminate: ends at once when the character and every listed animation
// are saved, otherwise asks first (the character, then the animations, naming them); Cancel
// leaves everything as it was.
void ExitProcedure(const TEditor& editor);

// Runs body and returns its status; a failure nothing else caught writes its text to the
// standard error stream and gives -1.
int RunGuarded(const std::function<int()>& body);
