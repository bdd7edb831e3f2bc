// The Qt side of ui/gui.h that is not a single control: the gadget registry and the
// event sink, the application object and its event pump, the timer, the main window, group
// panels and the canvas, and the placing of children when a client area changes size.
// Every control is a plain Qt widget placed by hand (no layouts), so that the places the
// program gives are the places the user sees.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "raster/draw.h"
#include "raster/draw_qt.h"
#include "ui/gadget_qt.h"
#include "ui/gui.h"
#include "ui/gui_qt.h"

namespace {
std::vector<std::unique_ptr<TGadget>> gadgets;
std::function<void(const TRawEvent&)> eventSink;
bool destroying = false;

// Places every unlocked child of owner again after its client area changed size: the child
// keeps its size and its centre keeps its place in proportion.
void PlaceChildren(TGadget* owner, QSize size) {
  int64_t w = std::max(1, size.width()), h = std::max(1, size.height());
  for (const auto& child : gadgets) {
    if (child->parent != owner || child->lockedLeftTop) continue;
    const QRect& r = child->home;
    if (child->fillsParent) {
      int64_t width = r.width() + w - child->parentHome.width();
      int64_t height = r.height() + h - child->parentHome.height();
      child->widget->setGeometry(r.x(), r.y(), int(std::max<int64_t>(1, width)),
                                 int(std::max<int64_t>(1, height)));
      continue;
    }
    int64_t w0 = std::max(1, child->parentHome.width());
    int64_t h0 = std::max(1, child->parentHome.height());
    int64_t x = w * (r.x() + r.width() / 2) / w0 - r.width() / 2;
    int64_t y = h * (r.y() + r.height() / 2) / h0 - r.height() / 2;
    child->widget->move(int(x), int(y));
  }
}

struct TClientArea : QWidget {
  TGadget* owner;
  explicit TClientArea(TGadget* owner_, QWidget* parent = nullptr)
      : QWidget(parent), owner(owner_) {}
  void resizeEvent(QResizeEvent* event) override { PlaceChildren(owner, event->size()); }
};

struct TMainWindow : QMainWindow {
  TGadget* owner;
  explicit TMainWindow(TGadget* owner_) : owner(owner_) {}
  // The window stays; whether the program ends is the program's decision.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    Post(EventWindowClose, owner, 0);
  }
};

struct TCanvasWidget : QWidget {
  TGadget* owner;
  explicit TCanvasWidget(TGadget* owner_, QWidget* parent) : QWidget(parent), owner(owner_) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
  }
  // Only shows the back buffer. A paint the program did not ask for (uncovered, moved,
  // redraw request) asks the program to draw again; the program's own present does not, or
  // every paint would ask for the next one.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (owner->surface) {
      painter.drawImage(0, 0, SurfaceImage(*owner->surface));
    } else {
      painter.fillRect(rect(), Qt::black);
    }
    if (owner->presentPending) {
      owner->presentPending = false;
    } else {
      Post(EventGadgetPaint, owner, 0);
    }
  }
  // The left button only; the other buttons do nothing on the canvas. Qt sends moves only
  // while a button is held, since mouse tracking stays off.
  void PostMouse(int32_t id, QMouseEvent* event) {
    TRawEvent raw{id, owner, 0};
    raw.x = int32_t(std::floor(event->position().x()));
    raw.y = int32_t(std::floor(event->position().y()));
    raw.shift = event->modifiers().testFlag(Qt::ShiftModifier);
    Post(raw);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) PostMouse(EventCanvasPress, event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons().testFlag(Qt::LeftButton)) PostMouse(EventCanvasMove, event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) PostMouse(EventCanvasRelease, event);
  }
};

// The application's quit request becomes AppTerminate; the program decides about ending.
struct TQuitFilter : QObject {
  bool eventFilter(QObject* target, QEvent* event) override {
    if (target == QCoreApplication::instance() && event->type() == QEvent::Quit) {
      Post(EventAppTerminate, nullptr, 0);
      return true;
    }
    return false;
  }
};

}  // namespace

void CentreWindow(QWidget* window) {
  if (QScreen* screen = window->screen()) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
  }
}

void Post(int32_t id, TGadget* source, int32_t data, const std::string& path) {
  Post(TRawEvent{id, source, data, path});
}

void Post(const TRawEvent& event) {
  if (eventSink && !destroying) eventSink(event);
}

TGadget* NewGadget(TGadgetKind kind, TGadget* parent) {
  gadgets.push_back(std::make_unique<TGadget>());
  TGadget* g = gadgets.back().get();
  g->kind = kind;
  g->parent = parent;
  return g;
}

TGadget* Place(TGadget* g, QWidget* widget, int32_t x, int32_t y, int32_t width, int32_t height) {
  g->widget = widget;
  if (!g->client) g->client = widget;
  g->home = QRect(x, y, width, height);
  g->parentHome = g->parent->client->size();
  widget->setGeometry(g->home);
  widget->show();
  return g;
}

void InitGui() {
  if (!QCoreApplication::instance()) {
    // The program takes no arguments; the toolkit gets only the program's name.
    static int argc = 1;
    static char name[] = "charmaker";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  QGuiApplication::setQuitOnLastWindowClosed(false);
  static TQuitFilter* filter = nullptr;
  if (!filter) {
    filter = new TQuitFilter;
    QCoreApplication::instance()->installEventFilter(filter);
  }
}

void SetEventSink(std::function<void(const TRawEvent&)> sink) {
  eventSink = std::move(sink);
}

void WaitForEvents() {
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProcessPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TGadget* StartTimer(int32_t periodMs) {
  TGadget* g = NewGadget(TGadgetKind::Timer, nullptr);
  g->timer = new QTimer;
  g->timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(g->timer, &QTimer::timeout, g->timer,
                   [g] { Post(EventTimerTick, g, ++g->ticks); });
  g->timer->start(periodMs);
  return g;
}

TGadget* CreateWindow(const std::string& title, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::Window, nullptr);
  auto* window = new TMainWindow(g);
  auto* client = new TClientArea(g);
  g->widget = window;
  g->client = client;
  window->setWindowTitle(QtText(title));
  window->setCentralWidget(client);
  window->statusBar()->setSizeGripEnabled(true);
  BuildStatusBar(g);
  AcceptDrops(g);
  ResizeClient(g, width, height);
  g->home = QRect(0, 0, width, height);
  // Before showing (no frame yet) and again once the frame is known.
  CentreWindow(window);
  window->show();
  CentreWindow(window);
  return g;
}

TGadget* CreateGroupPanel(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                          const std::string& title) {
  TGadget* g = NewGadget(TGadgetKind::GroupPanel, parent);
  auto* box = new QGroupBox(QtText(title), parent->client);
  auto* client = new TClientArea(g, box);
  client->setGeometry(4, 16, std::max(0, width - 8), std::max(0, height - 20));
  g->client = client;
  return Place(g, box, x, y, width, height);
}

TGadget* CreateCanvas(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::Canvas, parent);
  return Place(g, new TCanvasWidget(g, parent->client), x, y, width, height);
}

void SetCanvasSurface(TGadget* canvas, std::shared_ptr<TSurface> surface) {
  canvas->surface = std::move(surface);
}

void SetWindowTitle(TGadget* window, const std::string& title) {
  window->widget->setWindowTitle(QtText(title));
}

void RequestRedraw(TGadget* canvas) {
  canvas->widget->update();
}

void PresentCanvas(TGadget* canvas) {
  if (!canvas->widget->isVisible()) return;
  canvas->presentPending = true;
  canvas->widget->repaint();
}

void LockLeftTop(TGadget* gadget) {
  gadget->lockedLeftTop = true;
}

void FillRightBottom(TGadget* gadget) {
  gadget->fillsParent = true;
}

void KeepAtLeastCurrentSize(TGadget* window) {
  window->widget->setMinimumSize(window->widget->size());
}

int32_t GadgetWidth(TGadget* gadget) {
  return gadget->widget->width();
}

int32_t ClientWidth(TGadget* gadget) {
  return gadget->client->width();
}
int32_t ClientHeight(TGadget* gadget) {
  return gadget->client->height();
}
int32_t GadgetY(TGadget* gadget) {
  return gadget->widget->y();
}
int32_t GadgetHeight(TGadget* gadget) {
  return gadget->widget->height();
}

void ResizeClient(TGadget* window, int32_t width, int32_t height) {
  auto* main = static_cast<QMainWindow*>(window->widget);
  int32_t bars = main->statusBar()->sizeHint().height();
  if (QWidget* menu = main->menuWidget()) bars += menu->sizeHint().height();
  main->resize(width, height + bars);
}

TGadgetInfo DescribeGadget(TGadget* gadget) {
  TGadgetInfo info;
  info.kind = gadget->kind;
  info.parent = gadget->parent;
  if (gadget->action) {
    info.text = gadget->action->text().toStdString();
    info.visible = gadget->action->isVisible();
    return info;
  }
  if (!gadget->widget) return info;
  QWidget* w = gadget->widget;
  info.visible = w->isVisible();
  info.x = w->x();
  info.y = w->y();
  if (gadget->kind == TGadgetKind::Window) {
    info.width = gadget->client->width();
    info.height = gadget->client->height();
    info.text = w->windowTitle().toStdString();
    return info;
  }
  info.width = w->width();
  info.height = w->height();
  if (auto* box = qobject_cast<QGroupBox*>(w)) info.text = Utf8Text(box->title());
  if (auto* menu = qobject_cast<QMenu*>(w)) info.text = menu->title().toStdString();
  if (auto* button = qobject_cast<QPushButton*>(w)) info.text = Utf8Text(button->text());
  if (auto* label = qobject_cast<QLabel*>(w)) info.text = Utf8Text(label->text());
  return info;
}

std::vector<TGadget*> AllGadgets() {
  std::vector<TGadget*> all;
  for (const auto& g : gadgets) all.push_back(g.get());
  return all;
}

void DestroyGadgets() {
  destroying = true;
  for (const auto& g : gadgets) {
    if (g->timer) delete g->timer;
    if (!g->parent && g->widget) delete g->widget;
  }
  gadgets.clear();
  destroying = false;
}

QWidget* GadgetWidget(TGadget* gadget) {
  return gadget->widget;
}
QWidget* GadgetClient(TGadget* gadget) {
  return gadget->client;
}
