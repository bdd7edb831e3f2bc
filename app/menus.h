// The menu bar (its menus and items kept as data), the keyboard shortcuts they list, and the
// window's title. Every item raises GadgetAction like a button; app/dispatch.cpp runs its
// command.
#pragma once

#include <string>
#include <vector>

#include "model/dialogs.h"

struct TEditor;

// Creates the menus and their items into Gadgets (after the Canvas: Enter on it plays and
// stops).
void BuildMenus();
// Puts what the items and the title show in step with the program: the Undo and Redo texts
// and whether they can run, Play or Stop, the check marks of Edit Pose and Onion Skin, the
// nudge keys (only with a selected joint), the character's name and modified mark.
void ShowMenus(const TEditor& editor);
// "hero.character* — " and the program's name: the character file's name ("Untitled" for a
// new one), and "*" while the character has unsaved changes.
std::string WindowTitle(const TEditor& editor);
// Every keyboard shortcut of the menus: what it does, and its keys.
std::vector<TShortcutRow> ShortcutRows();
// Help > Keyboard Shortcuts...
void ShowKeyboardShortcuts();
