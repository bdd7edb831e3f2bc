// The main window and the controls the event loop recognises events by. What the controls
// show is computed from the editor (model/controls.h); these are only the toolkit's handles,
// program-wide because the toolkit's window is.
#pragma once

#include <map>
#include <memory>
#include <string>

struct TDocument;
struct TGadget;
struct TPosePlacement;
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
  // The menu items by their actions' ids (app/menus.h).
  std::map<std::string, TGadget*> items;
};

// Handles of the window built by BuildMainWindow; all none before.
extern TWindowGadgets Gadgets;
// The Canvas's back buffer, the canvas's size (430 x 470 pixels, more in a larger window): the
// target of all drawing.
extern std::shared_ptr<TSurface> CanvasSurface;

constexpr const char* MainWindowTitle = "Korvel's Character Maker [Tamsk Edition]";

// Where the pose lies on the canvas now.
TPosePlacement CanvasPlacement(const TDocument& doc);

// After the window changed size: a new back buffer of the canvas's size, when it is not so
// already. The paint calls it, so that the canvas always draws at the size it is shown.
void FitCanvasSurface();

// Builds the window and every control in creation order; the menus and what the controls show
// come after (app/window.h).
void BuildControls();
