// The window's actions, one row each: where it sits in the menus, its keys, the button that
// runs it too, when it can run and what it runs. The menu bar, its keys, the greying and check
// marks, the dispatch of items and buttons and the Keyboard Shortcuts dialog are all made from
// these rows, so a new action is one row here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands/context.h"
#include "ui/gui.h"

struct TEvent;
struct TWindowGadgets;

struct TAction {
  const char* id = "";         // how the program and its tests name it: "undo"
  const char* menu = nullptr;  // the menu's title ("&Edit"); none: a button's action only
  const char* text = "";       // the item's text, or what the action is called
  TShortcuts keys = {};        // the documented keys; the desktop's own for it come too
  std::function<void(TContext&, const TEvent&)> run;
  std::function<bool(const TContext&)> enabled = {};       // empty: always
  std::function<bool(const TContext&)> checked = {};       // set: a check item
  std::function<std::string(const TContext&)> label = {};  // set: the text changes
  TGadget* TWindowGadgets::*button = nullptr;  // a button of the window that runs it too
  bool separatorBefore = false;
  bool canvasKeys = false;             // the keys belong to a focused canvas (Enter, the arrows)
  const char* shortcutName = nullptr;  // the shortcuts dialog's name for it, if not the text
  const char* shownKeys = nullptr;     // its keys as the dialog names them, if not plainly
  bool redraw = true;                  // a canvas redraw request once it ran
};

// Every action, in menu order; button-only actions last.
const std::vector<TAction>& Actions();
// The action of id, or none.
const TAction* FindAction(const std::string& id);
// Whether action may run now: greyed items and their keys do nothing.
bool ActionEnabled(const TAction& action, const TContext& context);
// Every keyboard shortcut of the menus, in menu order: what it does, and its keys.
std::vector<TShortcutRow> ShortcutRows();
