// Watching one file for saves, for the drawing the current image set was made from
// (QFileSystemWatcher behind it).
//
// Implemented: one file at a time; a save counts once the file has stopped changing for a
// moment (the settle time), so a program that writes in several steps raises one event; a
// program that writes a new file and renames it over the old one is followed (the folder is
// watched too, and the new file taken up). Missing on purpose: several files at once.
#pragma once

#include <cstdint>
#include <string>

// The program's number: the watched file was saved again; the event's path names it.
constexpr int32_t EventFileSaved = 16404;

// Watches path from now on instead of any file watched before ("" watches none). Raises
// EventFileSaved through the event sink, with path, settleMs milliseconds after the file last
// changed, when its size, time or identity then differ from when it was last reported (or
// first watched). Needs the application object; does nothing without one.
void WatchFile(const std::string& path, int32_t settleMs = 300);
// The file watched now, or "".
std::string WatchedFile();
