// The window toolkit as the program needs it, in plain C++ (Qt Widgets behind it).
//
// Implemented: one main window (given client size, status bar, centred, shown at once), and
// inside it canvases, titled group panels, push buttons, non-editable combos, horizontal
// steppers, sunken colour panels, single-selection lists, labels and horizontal trackbars,
// each placed by x, y, width, height relative to its parent's client area. Left/top edge
// locks and the unlocked-child rule on resize. A periodic timer. Raw events to one sink.
//
// Events: only the user's own changes raise events; whatever the program sets through the
// functions below raises none. Closing the window only raises WindowClose (the window stays
// open); the application's quit request only raises AppTerminate.
//
// Menus: a menu bar above the client area (the window grows by its height, so the client
// area and every control keep their size and place), menus, items with keyboard shortcuts
// and separators. An item is a gadget like a button: choosing it or pressing one of its
// keys raises GadgetAction with the item as source.
//
// The left mouse button on a canvas raises CanvasPress, CanvasMove (while held) and
// CanvasRelease with the pixel and whether Shift was held.
//
// Files and folders dropped on the main window raise WindowDrop (the window accepts any drag
// that carries addresses; what a drop means is the program's decision).
//
// Missing on purpose: tool tips, icons, sub-menus, destroying a single control, removing a
// single item (the program refills a list whole). List items carry only their text; the
// caller keeps the objects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct TGadget;   // a control, the main window or a timer; lives until DestroyGadgets()
struct TSurface;  // raster/draw.h

// Event ids as the toolkit numbers them: every event the program is given.
constexpr int32_t EventAppTerminate = 259;
constexpr int32_t EventTimerTick = 2049;
constexpr int32_t EventGadgetAction = 8193;
constexpr int32_t EventGadgetPaint = 8194;
constexpr int32_t EventGadgetSelect = 8195;
constexpr int32_t EventWindowClose = 16387;
// The program's own number (the toolkit has none): something was dropped on the main window.
constexpr int32_t EventWindowDrop = 16400;
// The program's numbers too: the left mouse button on a canvas. Moves come only while the
// button is held (a drag); x and y name the canvas pixel under the pointer, which lies outside
// the canvas when a drag leaves it.
constexpr int32_t EventCanvasPress = 16401;
constexpr int32_t EventCanvasMove = 16402;
constexpr int32_t EventCanvasRelease = 16403;

struct TRawEvent {
  int32_t id;
  TGadget* source;       // the control or timer that raised it
  int32_t data;          // picked index, new value, selected index (-1 none), tick count; a drop:
                         // how many items were dropped
  std::string path;      // a drop of one local file or folder: its path as the file system's bytes
  int32_t x = 0, y = 0;  // canvas mouse events: the pixel under the pointer, from the top left
  bool shift = false;    // canvas mouse events: Shift was held

  TRawEvent(int32_t id_ = 0, TGadget* source_ = nullptr, int32_t data_ = 0, std::string path_ = {})
      : id(id_), source(source_), data(data_), path(std::move(path_)) {}
};

// Creates the application object once (a no-op when one exists already) and leaves the
// process's arguments to the toolkit alone.
void InitGui();

// Where raised events go; the program installs one sink before it builds the window.
void SetEventSink(std::function<void(const TRawEvent&)> sink);

// Blocks until the toolkit has handled at least one event of its own (input, paint, timer),
// which may or may not have raised program events. Costs no processor time while waiting.
void WaitForEvents();
// Handles whatever the toolkit has waiting, without blocking.
void ProcessPendingEvents();

// A periodic timer raising TimerTick with the tick count as data; never stopped.
TGadget* StartTimer(int32_t periodMs);

enum class TGadgetKind {
  Window,
  Canvas,
  GroupPanel,
  Button,
  Combo,
  Stepper,
  Panel,
  List,
  Label,
  Trackbar,
  Timer,
  Menu,
  MenuItem
};

// The main window: client area width x height, a status bar below it, centred, visible.
TGadget* CreateWindow(const std::string& title, int32_t width, int32_t height);
// Takes the keyboard focus when clicked (no Tab stop), so that keys can be meant for it.
TGadget* CreateCanvas(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height);
// Its client area is inset 4 pixels left, right and bottom and 16 at the top.
TGadget* CreateGroupPanel(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                          const std::string& title);
TGadget* CreateButton(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                      const std::string& label);
TGadget* CreateCombo(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height);
// Steps the value by 1 within its range, without wrapping: one focusable control that steps
// with Left/Down and Right/Up and the mouse wheel, and shows two arrow buttons for clicks.
TGadget* CreateStepper(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height);
// Sunken border, no title, shows its background colour.
TGadget* CreatePanel(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height);
// Single selection of whole rows, kept visible without the focus; a click on empty space
// clears it.
TGadget* CreateList(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height);
TGadget* CreateLabel(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                     const std::string& text);
// A left click beside the thumb puts the thumb there.
TGadget* CreateTrackbar(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height);

// Locks the left and top edges: the control keeps its place and size when its parent's
// client area changes. An unlocked control keeps its size and keeps its centre in proportion
// to the client area (truncating integer division, product first).
void LockLeftTop(TGadget* gadget);
// Locks the left and top edges and lets the control grow and shrink with its parent's client
// area, keeping its distance from the right and bottom edges (the canvas takes the room).
void FillRightBottom(TGadget* gadget);
// The window may be made larger, never smaller than it is now.
void KeepAtLeastCurrentSize(TGadget* window);
// A control's size now, in pixels.
int32_t GadgetWidth(TGadget* gadget);

int32_t ClientWidth(TGadget* gadget);
int32_t ClientHeight(TGadget* gadget);
int32_t GadgetY(TGadget* gadget);       // in the parent's client area
int32_t GadgetHeight(TGadget* gadget);  // outer height

// Combos and lists. Texts are UTF-8, as every text given to the toolkit.
void AddItem(TGadget* gadget, const std::string& text);
void ClearItems(TGadget* gadget);
void SelectItem(TGadget* gadget, int32_t index);  // -1 selects none
int32_t SelectedItem(TGadget* gadget);            // -1 for none
int32_t ItemCount(TGadget* gadget);
std::string ItemText(TGadget* gadget, int32_t index);

// Steppers and trackbars.
void SetRange(TGadget* gadget, int32_t lowest, int32_t highest);
void SetValue(TGadget* gadget, int32_t value);
int32_t GadgetValue(TGadget* gadget);
int32_t RangeLowest(TGadget* gadget);
int32_t RangeHighest(TGadget* gadget);

// Panels: a background colour, or back to the system's default.
void SetPanelColour(TGadget* gadget, uint8_t r, uint8_t g, uint8_t b);
void ResetPanelColour(TGadget* gadget);

// Canvases. The canvas shows surface; a redraw request makes the toolkit ask for a repaint
// (GadgetPaint, merged with any other pending request); PresentCanvas shows what was drawn
// into the surface and raises nothing.
void SetCanvasSurface(TGadget* canvas, std::shared_ptr<TSurface> surface);
void RequestRedraw(TGadget* canvas);
void PresentCanvas(TGadget* canvas);

// The main window's client area becomes width x height (as if the user resized it).
void ResizeClient(TGadget* window, int32_t width, int32_t height);

// The main window's status bar. SetStatusText sets what it shows while no message is up;
// ShowStatusMessage shows text for StatusMessageMs by the clock (os/clock.h),
// then that text again. Both do nothing without a main window.
constexpr uint32_t StatusMessageMs = 4000;
void SetStatusText(const std::string& text);
void ShowStatusMessage(const std::string& text);

// The window's title, as UTF-8 (unlike the other texts: it shows a file name as the file
// system spells it, and a dash).
void SetWindowTitle(TGadget* window, const std::string& title);

// Menus. Titles and item texts are UTF-8 and may mark their access key with '&'.
enum class TStandardKeys { None, New, Open, Save, SaveAs, Quit, Undo, Redo, ZoomIn, ZoomOut };
struct TShortcuts {
  TStandardKeys standard = TStandardKeys::None;  // the desktop's own keys for the action
  std::vector<std::string> keys;  // more, in portable text: "Ctrl+E", "Ctrl+Shift+Z", "]"
};
// A menu at the end of window's menu bar; the first one makes the menu bar.
TGadget* CreateMenu(TGadget* window, const std::string& title);
// An item at the end of menu. Its keys work anywhere in the window, except that a key
// without Ctrl, Alt or Meta that types a character, and Enter, stay with a focused list or
// combo (which search by typing and activate with Enter).
TGadget* CreateMenuItem(TGadget* menu, const std::string& text, const TShortcuts& shortcuts = {});
void AddMenuSeparator(TGadget* menu);
// From now on the item's keys work only while control has the keyboard focus.
void LimitShortcutsTo(TGadget* item, TGadget* control);
void SetItemText(TGadget* item, const std::string& text);
void SetItemEnabled(TGadget* item, bool enabled);
bool ItemEnabled(TGadget* item);
// Makes the item a check item showing a check mark while checked. Choosing it still only
// raises GadgetAction: the program sets the mark.
void SetItemChecked(TGadget* item, bool checked);
bool ItemChecked(TGadget* item);
// The item's keys in portable text, the desktop's own first, without repeats.
std::vector<std::string> ItemShortcuts(TGadget* item);

// What a control is and where it sits, for checks and tests.
struct TGadgetInfo {
  TGadgetKind kind = TGadgetKind::Window;
  TGadget* parent = nullptr;  // none for the window and timers
  int32_t x = 0, y = 0;       // in the parent's client area (the desktop for the window)
  int32_t width = 0, height = 0;
  std::string text;  // label, title, window title or item text; empty when it has none
  bool visible = false;
};
TGadgetInfo DescribeGadget(TGadget* gadget);
// Every gadget in creation order.
std::vector<TGadget*> AllGadgets();
// Destroys every window, control and timer (tests build the window more than once).
void DestroyGadgets();
