// Starts the toolkit for a program without windows (command-line tools): image reading and
// off-screen drawing work, no display is needed.
#pragma once

// Call once at the start of main, before any image is decoded or drawn.
void StartHeadlessToolkit(int& argc, char** argv);
