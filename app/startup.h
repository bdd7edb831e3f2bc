// Start-up: start values, the timer, the protected load of the image set and animation
// "default", the character and the main window.
#pragma once

struct TProgram;

// Puts the program's editor, events and exit in their start state and the start-up character
// in the editor; its dialogs stay as given. Returns false when the load failed; the failure's
// text has then been shown in a serious notification and the window was never built.
bool StartUp(TProgram& program);

// Start-up followed by the event loop; returns the exit status (1 after a load failure).
int RunProgram(TProgram& program);
// RunProgram with the toolkit's dialogs, for the window's life.
int RunProgram();
