// Inside the Qt half of the GUI layer only (window_qt.cpp, widgets_qt.cpp and friends): what a
// gadget is, and the few helpers both halves use to make one and to raise its events.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/gui.h"

class QAction;
class QTimer;
class QWidget;

struct TGadget {
  TGadgetKind kind = TGadgetKind::Window;
  TGadget* parent = nullptr;
  QWidget* widget = nullptr;  // the control itself; the QMainWindow for the window
  QWidget* client = nullptr;  // where children are placed
  QTimer* timer = nullptr;
  QAction* action = nullptr;  // menu items: the item itself (widget is none)
  QRect home;                 // rectangle given at creation, in the parent's client area
  QSize parentHome;           // the parent's client size at that moment
  bool lockedLeftTop = false;
  bool fillsParent = false;  // grows with the parent's client area (FillRightBottom)
  int32_t ticks = 0;
  std::shared_ptr<TSurface> surface;  // canvases only
  bool presentPending = false;        // canvases: the next paint is the program's present
};

// Hands one event to the program's sink (nothing while gadgets are being destroyed).
void Post(int32_t id, TGadget* source, int32_t data, const std::string& path = {});
void Post(const TRawEvent& event);

// Set up while the main window is built (status_qt.cpp, drop_qt.cpp): the status bar's text
// field, before the window takes its size, and the taking of drops.
void BuildStatusBar(TGadget* window);
void AcceptDrops(TGadget* window);

// A new gadget, kept until DestroyGadgets().
TGadget* NewGadget(TGadgetKind kind, TGadget* parent);

// Places a child control in its parent's client area, remembers where it started, shows it.
TGadget* Place(TGadget* g, QWidget* widget, int32_t x, int32_t y, int32_t width, int32_t height);

// Centres a top-level window on its screen, by its frame once it has one.
void CentreWindow(QWidget* window);

// The program's texts are UTF-8: the one conversion between them and Qt's.
inline QString QtText(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
inline std::string Utf8Text(const QString& text) {
  return text.toUtf8().toStdString();
}
