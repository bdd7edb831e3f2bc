// The menu bar made from the actions (app/actions.h): every action with a menu gets its item,
// keys and place, and after every event its text, greying and check mark. Also the window's
// title.
#pragma once

#include <string>

struct TContext;
struct TEditor;
struct TGadget;

// Creates the menus and their items (after the canvas: Enter on it plays and stops); each
// item's handle goes into Gadgets.items under its action's id.
void BuildMenus();
// The item of the action id, or none (before the menus exist, or for a button's action).
TGadget* MenuItem(const std::string& id);
// Puts what the items and the title show in step with the program: each item's text, whether
// it can run and its check mark as its action says, and the character's name and modified
// mark in the title.
void ShowMenus(const TContext& context);
// "hero.character* — " and the program's name: the character file's name ("Untitled" for a
// new one), and "*" while the character has unsaved changes.
std::string WindowTitle(const TEditor& editor);
