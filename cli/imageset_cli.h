// charmaker-imageset: drawing templates and image sets made from drawings, without a window.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs the tool with args (without the program name):
//   template [--root DIR] [--imageset NAME] [--pose ANIM[:FRAME]] [--scale K] -o FILE.ora
//   import FILE.ora --name NAME [--root DIR] [--pose ANIM[:FRAME]] [--scale K] [--cell-size S]
//          [--replace]
// Answers the exit status: 0 once the file or set is written (what was written on out, one
// line per part or note), 1 when the drawing, set or pose cannot be read or written, or no part
// could be cut (nothing written; the reason on err), 2 for wrong arguments, an existing set
// without --replace among them. -h or --help prints the usage on out and answers 0.
int RunImageSetCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
