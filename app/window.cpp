/*
 * Creates the controls first, because the menus attach to the window and canvas handles.
 */
#include "app/window.h"

#include "app/control_sync.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "ui/gui.h"

void BuildMainWindow(const TContext& context) {
  BuildControls();
  BuildMenus();
  ShowControls(context, true);
  KeepAtLeastCurrentSize(Gadgets.mainWindow);
}
