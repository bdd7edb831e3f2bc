/*
 * Builds the main window's controls and keeps the surface shown by its canvas at the right size.
 * BuildControls fills Gadgets and creates the first CanvasSurface; FitCanvasSurface swaps in a new
 * surface when the canvas has changed size, and CanvasPlacement works out the pose's position from
 * the surface's size. Both globals are shared, so the surface must be fitted before a placement is
 * asked for after a resize.
 */
#include "app/main_window.h"

#include "raster/draw.h"
#include "render/pose_canvas.h"
#include "ui/gui.h"

TWindowGadgets Gadgets;
std::shared_ptr<TSurface> CanvasSurface;

void BuildControls() {
  TWindowGadgets& g = Gadgets;
  g.mainWindow = CreateWindow(MainWindowTitle, 640, 480);
  const int32_t w = ClientWidth(g.mainWindow), h = ClientHeight(g.mainWindow);

  // 210 is the left column: a margin of 5, panels 200 wide and a gap of 5. A client width of 640
  // leaves 430 for the canvas.
  g.canvas = CreateCanvas(g.mainWindow, 210, 5, w - 210, h - 10);
  FillRightBottom(g.canvas);
  // Must match the canvas size above.
  CanvasSurface = CreateSurface(w - 210, h - 10);
  SetCanvasSurface(g.canvas, CanvasSurface);

  TGadget* display = CreateGroupPanel(g.mainWindow, 5, 5, 200, 55, "Display options");
  LockLeftTop(display);
  int32_t cw = ClientWidth(display);
  // Right half first: "Zoom +" sits on the right.
  g.zoomInButton = CreateButton(display, cw / 2, 5, cw / 2 - 5, 24, "Zoom +");
  g.zoomOutButton = CreateButton(display, 5, 5, cw / 2 - 5, 24, "Zoom -");

  TGadget* character = CreateGroupPanel(g.mainWindow, 5, 70, 200, 130, "Character Options");
  LockLeftTop(character);
  cw = ClientWidth(character);
  g.partCombo = CreateCombo(character, 5, 5, cw - 10 - 40, 24);
  g.cellStepper = CreateStepper(character, cw - 10 - 34, 5, 44, 22);
  g.colorButton = CreateButton(character, 5, 40, cw - 10 - 30, 24, "Color");
  g.colorSwatch = CreatePanel(character, cw - 10 - 20, 40, 24, 24);
  g.imageSetButton = CreateButton(character, 5, 85, cw - 10, 24, "Change image set...");

  // Placed from the panel above, so a change in that panel's height moves this one too: 70 + 130 +
  // 10 puts it at 210.
  TGadget* animation = CreateGroupPanel(
      g.mainWindow, 5, GadgetY(character) + GadgetHeight(character) + 10, 200, 230, "Animation");
  LockLeftTop(animation);
  cw = ClientWidth(animation);
  g.animList = CreateList(animation, 5, 5, cw - 10, 60);
  g.addAnimButton = CreateButton(animation, 5, 66, cw / 2 - 5, 24, "Add anim....");
  g.deleteAnimButton = CreateButton(animation, cw / 2, 66, cw / 2 - 5, 24, "Delete anim.");
  g.prevFrameButton = CreateButton(animation, 5, 100, cw / 2 - 5, 24, "< Prev. frame");
  g.nextFrameButton = CreateButton(animation, cw / 2, 100, cw / 2 - 5, 24, "Next frame >");
  g.playButton = CreateButton(animation, 5, 130, cw / 2 - 5, 24, "Play");
  g.stopButton = CreateButton(animation, cw / 2, 130, cw / 2 - 5, 24, "Stop");
  CreateLabel(animation, 5, 165, cw - 10, 16, "Animation speed:");
  g.speedSlider = CreateTrackbar(animation, 5, 180, cw - 10, 24);
  SetRange(g.speedSlider, 0, 999);

  g.exportButton = CreateButton(g.mainWindow, 5, GadgetY(animation) + GadgetHeight(animation) + 10,
                                200, 24, "Export...");
  LockLeftTop(g.exportButton);
}

void FitCanvasSurface() {
  TGadget* canvas = Gadgets.canvas;
  if (!canvas) return;
  const int32_t width = GadgetWidth(canvas), height = GadgetHeight(canvas);
  // An unchanged size keeps the present surface and its picture. A new one receives nothing from
  // the old, so it has to be drawn again.
  if (CanvasSurface && SurfaceWidth(*CanvasSurface) == width &&
      SurfaceHeight(*CanvasSurface) == height)
    return;
  CanvasSurface = CreateSurface(width, height);
  SetCanvasSurface(canvas, CanvasSurface);
}

// Where the pose lies on the canvas now.
TPosePlacement CanvasPlacement(const TDocument& doc) {
  // Without a surface there is no size to work from, so the answer is a default placement.
  if (!CanvasSurface) return {};
  return PosePlacement(doc, SurfaceWidth(*CanvasSurface), SurfaceHeight(*CanvasSurface));
}
