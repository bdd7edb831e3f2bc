// The ways out of the program.
#pragma once

#include <functional>

// Set once the program is to end; the event loop returns ExitStatus then.
extern bool ExitRequested;
extern int ExitStatus;

// Ends the program with status (the loop returns it).
void EndProgram(int status);
// WindowClose and AppTerminate: ends at once when the character and every listed animation
// are saved, otherwise asks first (the character, then the animations, naming them); Cancel
// leaves everything as it was.
void ExitProcedure();

// Runs body and returns its status; a failure nothing else caught writes its text to the
// standard error stream and gives -1.
int RunGuarded(const std::function<int()>& body);
