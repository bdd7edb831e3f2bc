// The main window and the controls the event loop recognises events by. What the program-wide
// controls hold lives in model/controls.h; these are only the toolkit's handles.
#pragma once

#include <memory>

struct TGadget;
struct TSurface;

struct TWindowGadgets {
  TGadget* mainWindow = nullptr;
  TGadget* canvas = nullptr;
  TGadget* zoomInButton = nullptr;
  TGadget* zoomOutButton = nullptr;
  TGadget* partCombo = nullptr;
  TGadget* cellStepper = nullptr;
  TGadget* colorButton = nullptr;
  TGadget* colorSwatch = nullptr;
  TGadget* imageSetButton = nullptr;
  TGadget* animList = nullptr;
  TGadget* addAnimButton = nullptr;
  TGadget* deleteAnimButton = nullptr;
  TGadget* prevFrameButton = nullptr;
  TGadget* nextFrameButton = nullptr;
  TGadget* playButton = nullptr;
  TGadget* stopButton = nullptr;
  TGadget* speedSlider = nullptr;
  TGadget* exportButton = nullptr;
};

// Handles of the window built by BuildMainWindow; all none before.
extern TWindowGadgets Gadgets;
// The Canvas's back buffer, 430 x 470 pixels: the target of all drawing.
extern std::shared_ptr<TSurface> CanvasSurface;

constexpr const char* MainWindowTitle = "Korvel's Character Maker [Tamsk Edition]";

// Builds the window and every control in creation order, fills PartCombo from PartImages
// (entry 0 shown and applied) and AnimList with the one item "default" for CurrentAnim, and
// shows all of it.
void BuildMainWindow();
