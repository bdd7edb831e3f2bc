// The main window and the controls the event loop recognises events by. What the controls
// show is computed from the editor (model/controls.h); these are only the toolkit's handles,
// program-wide because the toolkit's window is.
#pragma once

#include <memory>

struct TEditor;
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
  // Menu items (app/menus.cpp).
  TGadget* newItem = nullptr;
  TGadget* openItem = nullptr;
  TGadget* saveItem = nullptr;
  TGadget* saveAsItem = nullptr;
  TGadget* exportItem = nullptr;
  TGadget* exportOptionsItem = nullptr;
  TGadget* quitItem = nullptr;
  TGadget* undoItem = nullptr;
  TGadget* redoItem = nullptr;
  TGadget* zoomInItem = nullptr;
  TGadget* zoomOutItem = nullptr;
  TGadget* playStopItem = nullptr;
  TGadget* prevFrameItem = nullptr;
  TGadget* nextFrameItem = nullptr;
  TGadget* editPoseItem = nullptr;
  TGadget* onionSkinItem = nullptr;
  TGadget* nudgeLeftItem = nullptr;
  TGadget* nudgeRightItem = nullptr;
  TGadget* nudgeUpItem = nullptr;
  TGadget* nudgeDownItem = nullptr;
  TGadget* insertFrameItem = nullptr;
  TGadget* deleteFrameItem = nullptr;
  TGadget* moveFrameEarlierItem = nullptr;
  TGadget* moveFrameLaterItem = nullptr;
  TGadget* inbetweensItem = nullptr;
  TGadget* newAnimItem = nullptr;
  TGadget* saveAnimItem = nullptr;
  TGadget* saveAnimAsItem = nullptr;
  TGadget* prevPartItem = nullptr;
  TGadget* nextPartItem = nullptr;
  TGadget* prevCellItem = nullptr;
  TGadget* nextCellItem = nullptr;
  TGadget* randomLookItem = nullptr;
  TGadget* resetLookItem = nullptr;
  TGadget* crowdPreviewItem = nullptr;
  TGadget* lookRulesItem = nullptr;
  TGadget* imageSetItem = nullptr;
  TGadget* drawingTemplateItem = nullptr;
  TGadget* drawingImportItem = nullptr;
  TGadget* drawingUpdateItem = nullptr;
  TGadget* drawingWatchItem = nullptr;
  TGadget* drawingEditItem = nullptr;
  TGadget* shortcutsItem = nullptr;
};

// Handles of the window built by BuildMainWindow; all none before.
extern TWindowGadgets Gadgets;
// The Canvas's back buffer, the canvas's size (430 x 470 pixels, more in a larger window): the
// target of all drawing.
extern std::shared_ptr<TSurface> CanvasSurface;

constexpr const char* MainWindowTitle = "Korvel's Character Maker [Tamsk Edition]";

// After the window changed size: a new back buffer of the canvas's size, when it is not so
// already. The paint calls it, so that the canvas always draws at the size it is shown.
void FitCanvasSurface();

// Builds the window and every control in creation order, then the menu bar (the window grows
// by it), and shows what the editor says in all of it.
void BuildMainWindow(const TEditor& editor);
