// The ways out of the program.
#pragma once

#include <functional>

struct TContext;

// WindowClose, AppTerminate and Quit: ends the program at once when the character and every
// listed animation are saved, otherwise asks first (the character, then the animations, naming
// them); Cancel leaves everything as it was.
void ExitProcedure(TContext& context);

// Runs body and returns its status; a failure nothing else caught writes its text to the
// standard error stream and gives -1.
int RunGuarded(const std::function<int()>& body);
