/*
 * Turns the table of actions into a menu bar and keeps it current. BuildMenus stores each item
 * under its action's id, and ShowMenus walks the same table again and reaches the items through
 * MenuItem. The main window and the canvas have to exist before BuildMenus runs.
 */
#include "app/menus.h"

#include "app/actions.h"
#include "app/main_window.h"
#include "commands/history.h"
#include "os/files.h"
#include "ui/gui.h"

void BuildMenus() {
  std::string title;
  TGadget* menu = nullptr;
  for (const TAction& action : Actions()) {
    if (!action.menu) continue;
    // A new menu starts when the title differs from the previous one, so a menu's actions have to
    // stand together in the table. A separator asked for by a menu's first action is dropped.
    if (!menu || title != action.menu) {
      title = action.menu;
      menu = CreateMenu(Gadgets.mainWindow, title);
    } else if (action.separatorBefore) {
      AddMenuSeparator(menu);
    }
    TGadget* item = CreateMenuItem(menu, action.text, action.keys);
    // Enter belongs to whichever control has the focus; on the canvas it plays and stops. So
    // do the arrow keys, which nudge a joint on the canvas.
    if (action.canvasKeys) LimitShortcutsTo(item, Gadgets.canvas);
    Gadgets.items[action.id] = item;
  }
}

TGadget* MenuItem(const std::string& id) {
  auto found = Gadgets.items.find(id);
  return found == Gadgets.items.end() ? nullptr : found->second;
}

void ShowMenus(const TContext& context) {
  if (!Gadgets.mainWindow || Gadgets.items.empty()) return;
  for (const TAction& action : Actions()) {
    TGadget* item = MenuItem(action.id);
    if (!item) continue;
    if (action.label) SetItemText(item, action.label(context));
    if (action.enabled) SetItemEnabled(item, action.enabled(context));
    if (action.checked) SetItemChecked(item, action.checked(context));
  }
  SetWindowTitle(Gadgets.mainWindow, WindowTitle(context.editor));
}

std::string WindowTitle(const TEditor& editor) {
  const std::string& path = editor.doc.path;
  std::string name = path.empty() ? "Untitled" : LastPathComponent(path);
  return name + (IsModified(editor) ? "*" : "") + " \u2014 " + MainWindowTitle;
}
