// The dispatch table: which command runs for which event, kept as data. One row per event
// kind and source; the first row whose id, source and condition match is the one that runs.
// When you add a control that raises events, add its row here.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct TEditor;
struct TEvent;
struct TGadget;

struct TDispatchRow {
  const char* name = "";                          // what runs, in the user's terms ("select part")
  int32_t id = 0;                                 // event id (ui/gui.h)
  TGadget* const* source = nullptr;               // the control's handle; none matches any source
  std::function<bool(const TEditor&)> condition;  // empty: always
  std::function<void(TEditor&, const TEvent&)> command;  // empty: nothing runs
  bool redraw = false;  // a Canvas redraw request once the command returned
};

// The program's table, rows in the order they are compared.
std::vector<TDispatchRow> StandardDispatchTable();
// The table the loop uses; tests may replace rows' commands. Built once, program-wide: its
// rows name the window's controls, which are program-wide themselves.
extern std::vector<TDispatchRow> DispatchTable;

// Runs the command of the first matching row on editor and then the row's redraw request. An
// event that no row matches does nothing.
void Dispatch(TEditor& editor, const TEvent& event);
