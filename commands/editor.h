// The editor: everything the window works on, as one record that the window owns and passes
// to every command (inside the command's context, commands/context.h, when the command asks the
// user). Commands that change what the character keeps take the editor and go
// through Apply (commands/history.h), which records the step; commands that only move the
// view take the view alone (and the document read-only where they need it), so they cannot
// change the document. Everything here lives on the GUI thread only; nothing is locked.
// charmaker-export never uses an editor: it makes documents of its own.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "model/anim_versions.h"
#include "model/document.h"
#include "model/state.h"

// The document as it was just before a change, and the part the view showed then.
struct THistoryStep {
  std::string action;  // the menu name of the change made from (undo) or back to (redo) it
  TDocument doc;
  std::string part;
};

// Undo and redo over the whole document (commands/history.h).
struct THistory {
  std::deque<THistoryStep> undo;  // oldest first
  std::deque<THistoryStep> redo;  // most recently undone last
  TDocument saved;                // the document as last opened, started or written out
};

// The generator of Random Look (model/look.h): seeded once, from the clock unless a seed was
// given, so that a seed gives the same looks on every machine.
struct TRandomLooks {
  uint64_t state = 0;
  bool seeded = false;
  std::set<std::string> told;  // what was said about look rules files, so it is said once
};

// The drawing the current image set was made from, as the window follows it
// (commands/drawing_watch.h).
struct TDrawingWatch {
  bool on = true;                  // Image Set > Update When the Drawing Changes
  std::string folder;              // the set the notes below are of
  std::vector<std::string> notes;  // what its last import from the drawing left out
};

struct TEditor {
  TDocument doc;
  TView view;
  THistory history;
  TAnimVersions versions;  // what each animation file holds (model/anim_versions.h)
  TRandomLooks random;
  TDrawingWatch watch;
};

// Puts editor back as a window starts with it: an empty document and view, no history.
void ResetEditor(TEditor& editor);
