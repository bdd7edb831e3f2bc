// Inside the platform layer only: work that the toolkit does the first time it draws text
// and reads a picture, done early on a thread of its own while the main thread starts the
// toolkit and loads the defaults.
#pragma once

// Starts the thread; before the application object exists, once per process.
void StartToolkitWarmUp();
// The application object exists: the thread may go on to what needs it.
void ToolkitApplicationMade();
// Returns once the fonts' configuration has been read (at once without a warm-up). Called
// before the first control measures text, so that the toolkit never reads it a second time
// alongside the thread.
void WaitForFontsRead();
// Waits for the thread to end; later calls return at once.
void FinishToolkitWarmUp();
