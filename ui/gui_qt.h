// Inside ui/ and its tests only: the Qt widget behind a gadget, so that tests
// can drive a control the way a user does.
#pragma once

#include <QWidget>

struct TGadget;

// The control's own widget (for a group panel: the frame; for the window: the main window).
QWidget* GadgetWidget(TGadget* gadget);
// The widget whose area the gadget's children are placed in.
QWidget* GadgetClient(TGadget* gadget);
