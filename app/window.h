// The whole main window: its controls, then the menu bar made from the actions (the window
// grows by it), showing what the context's editor says in all of it.
#pragma once

struct TContext;

void BuildMainWindow(const TContext& context);
