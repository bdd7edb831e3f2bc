// Starts the toolkit for a program without windows (command-line tools): image reading and
// off-screen drawing work, no display is needed.
#pragma once

#include <memory>

struct THeadlessToolkit;
struct THeadlessToolkitDeleter {
  void operator()(THeadlessToolkit* toolkit) const;
};
using THeadlessToolkitHandle = std::unique_ptr<THeadlessToolkit, THeadlessToolkitDeleter>;

// Call once at the start of main and keep the handle until main returns: the toolkit must
// end before the program's static objects do.
THeadlessToolkitHandle StartHeadlessToolkit(int& argc, char** argv);
