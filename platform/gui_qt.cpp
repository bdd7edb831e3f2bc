// Qt Widgets behind platform/gui.h. Every control is a plain Qt widget placed by hand (no
// layouts), so that the places the program gives are the places the user sees.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "platform/draw.h"
#include "platform/draw_qt.h"
#include "platform/gui.h"
#include "platform/gui_qt.h"

// Shows the program's window and controls as Qt widgets and turns what the user does into
// TRawEvent records for a single sink. Each control or timer has a TGadget record in the shared
// gadgets list. The Create functions take a record from NewGadget, build the widget on the
// parent's client area and, for child controls, finish in Place. Widget overrides and signal
// lambdas then report through Post. InitGui has to come before the first widget, and input and
// timers are delivered while the program is inside WaitForEvents or ProcessPendingEvents.
// DestroyGadgets ends everything at once.
struct TGadget {
  TGadgetKind kind = TGadgetKind::Window;
  // Null for windows and timers. DestroyGadgets relies on this to find the widgets it must delete
  // itself.
  TGadget* parent = nullptr;
  QWidget* widget = nullptr;  // the control itself; the QMainWindow for the window
  // A window and a group panel have a separate inner area here; for the other controls Place sets
  // it to the widget itself.
  QWidget* client = nullptr;  // where children are placed
  QTimer* timer = nullptr;
  QRect home;        // rectangle given at creation, in the parent's client area
  QSize parentHome;  // the parent's client size at that moment
  // PlaceChildren skips the control when this is set, so it stays where it is while the parent's
  // client area changes size.
  bool lockedLeftTop = false;
  // Timeouts so far, sent as the data of each timer event; the first event carries 1.
  int32_t ticks = 0;
  std::shared_ptr<TSurface> surface;  // canvases only
  bool presentPending = false;        // canvases: the next paint is the program's present
};

namespace {
// Owns the records in creation order. Holding them by unique_ptr keeps each address steady while
// the vector grows, which the raw pointers in widgets, lambdas and child records depend on.
std::vector<std::unique_ptr<TGadget>> gadgets;
std::function<void(const TRawEvent&)> eventSink;
// Silences Post while DestroyGadgets runs, because a widget being deleted can still cause events
// whose source is about to vanish.
bool destroying = false;

// Calls the sink directly, so the program's handler runs inside the Qt event or signal that caused
// it. Without a sink the event is dropped.
void Post(int32_t id, TGadget* source, int32_t data) {
  if (eventSink && !destroying) eventSink(TRawEvent{id, source, data});
}

// Each byte becomes one character, and the explicit length keeps any zero bytes inside the text.
QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Places every unlocked child of owner again after its client area changed size: the child
// keeps its size and its centre keeps its place in proportion.
void PlaceChildren(TGadget* owner, QSize size) {
  // At least 1, like the old sizes below, so that an empty area cannot cause a division by zero;
  // 64 bits keep the products from overflowing.
  int64_t w = std::max(1, size.width()), h = std::max(1, size.height());
  for (const auto& child : gadgets) {
    if (child->parent != owner || child->lockedLeftTop) continue;
    const QRect& r = child->home;
    int64_t w0 = std::max(1, child->parentHome.width());
    int64_t h0 = std::max(1, child->parentHome.height());
    // Computed from the creation rectangle and not from the current place, so rounding does not
    // add up over many resizes. Example: x 100, width 50, parent grown from 400 to 600: the centre
    // 125 becomes 600 * 125 / 400 = 187, so x is 162.
    int64_t x = w * (r.x() + r.width() / 2) / w0 - r.width() / 2;
    int64_t y = h * (r.y() + r.height() / 2) / h0 - r.height() / 2;
    child->widget->move(int(x), int(y));
  }
}

// The inner area of a window or group panel. Its resize event is what starts PlaceChildren for the
// controls on it.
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
  void moveEvent(QMoveEvent*) override { Post(EventWindowMove, owner, 0); }
  void resizeEvent(QResizeEvent* event) override {
    QMainWindow::resizeEvent(event);
    Post(EventWindowSize, owner, 0);
  }
  bool event(QEvent* event) override {
    // Reported first, then passed on, because the base class still has to do its own work for this
    // event.
    if (event->type() == QEvent::WindowActivate) Post(EventWindowActivate, owner, 0);
    return QMainWindow::event(event);
  }
};

struct TCanvasWidget : QWidget {
  TGadget* owner;
  explicit TCanvasWidget(TGadget* owner_, QWidget* parent) : QWidget(parent), owner(owner_) {
    // Qt does not clear the background before a paint, which is why paintEvent fills with black
    // when there is no surface yet.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    // The flag covers one paint only: it is cleared here, so the next paint counts as unasked for
    // unless PresentCanvas sets it again.
    if (owner->presentPending) {
      owner->presentPending = false;
    } else {
      Post(EventGadgetPaint, owner, 0);
    }
  }
};

// Two arrow buttons around a number that the widget keeps but does not show. Step changes the
// number and reports it.
struct TStepperWidget : QWidget {
  TGadget* owner;
  int32_t lowest = 0, highest = 0, value = 0;
  TStepperWidget(TGadget* owner_, QWidget* parent) : QWidget(parent), owner(owner_) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int step : {-1, 1}) {
      auto* arrow = new QToolButton(this);
      arrow->setArrowType(step < 0 ? Qt::LeftArrow : Qt::RightArrow);
      // Holding an arrow down repeats its clicked signal, so each repeat makes one more step.
      arrow->setAutoRepeat(true);
      arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      layout->addWidget(arrow);
      connect(arrow, &QToolButton::clicked, this, [this, step] { Step(step); });
    }
  }
  void Step(int32_t step) {
    // Ordering the bounds lets SetRange be given them in either order, as std::clamp needs the
    // lower one first. A value outside the range is brought back by the next step: with 0 to 5 and
    // value 9, a step of 1 gives 5.
    int32_t next = std::clamp(int32_t(int64_t(value) + step), std::min(lowest, highest),
                              std::max(lowest, highest));
    // At the end of the range nothing changes and no event is sent.
    if (next == value) return;
    value = next;
    Post(EventGadgetAction, owner, value);
  }
};

struct TListWidget : QListWidget {
  TGadget* owner;
  TListWidget(TGadget* owner_, QWidget* parent) : QListWidget(parent), owner(owner_) {}
  void mousePressEvent(QMouseEvent* event) override {
    // A press on the empty space below the entries deselects. If an entry was selected, this leads
    // to a select event with -1.
    if (!indexAt(event->position().toPoint()).isValid()) clearSelection();
    QListWidget::mousePressEvent(event);
  }
  // Reads the selection and not the current row, because a row can stay current after its
  // selection was cleared.
  int32_t Selected() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : int32_t(rows.first().row());
  }
};

// The application's quit request becomes AppTerminate; the program decides about ending.
struct TQuitFilter : QObject {
  bool eventFilter(QObject* target, QEvent* event) override {
    // A filter on the application object sees the events of other objects too, so the target is
    // checked as well as the type.
    if (target == QCoreApplication::instance() && event->type() == QEvent::Quit) {
      Post(EventAppTerminate, nullptr, 0);
      // Stops the event here, so that Qt does not go on to quit.
      return true;
    }
    return false;
  }
};

// The record is made before its widget, because the widget's constructor or signal lambdas need
// its address.
TGadget* NewGadget(TGadgetKind kind, TGadget* parent) {
  gadgets.push_back(std::make_unique<TGadget>());
  TGadget* g = gadgets.back().get();
  g->kind = kind;
  g->parent = parent;
  return g;
}

// Places a child control in its parent's client area and remembers where it started.
TGadget* Place(TGadget* g, QWidget* widget, int32_t x, int32_t y, int32_t width, int32_t height) {
  g->widget = widget;
  // A group panel has set its inner area already, and that must not be replaced.
  if (!g->client) g->client = widget;
  g->home = QRect(x, y, width, height);
  // The parent's size now, not at its creation: PlaceChildren scales the position from the size
  // for which these coordinates were given.
  g->parentHome = g->parent->client->size();
  widget->setGeometry(g->home);
  // A child added to a window that is already visible stays hidden until it is shown.
  widget->show();
  return g;
}

QWidget* Parent(TGadget* parent) {
  return parent->client;
}
}  // namespace

void InitGui() {
  if (!QCoreApplication::instance()) {
    // The program takes no arguments; the toolkit gets only the program's name.
    static int argc = 1;
    // Static like argc and argv, because QApplication goes on using them for as long as it lives.
    static char name[] = "charmaker";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  // Closing the last window must not make Qt quit by itself; that choice is left to the program.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  static TQuitFilter* filter = nullptr;
  // Installed once, however often InitGui is called.
  if (!filter) {
    filter = new TQuitFilter;
    QCoreApplication::instance()->installEventFilter(filter);
  }
}

// Replaces the earlier sink; an empty function turns reporting off.
void SetEventSink(std::function<void(const TRawEvent&)> sink) {
  eventSink = std::move(sink);
}

// Sleeps until there is something to handle, then handles it and returns, so the program can run
// its own loop around it.
void WaitForEvents() {
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Objects given to deleteLater are not freed by processEvents when it is called from a
  // hand-written loop, so they are freed here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// As WaitForEvents, but returns at once when nothing is waiting.
void ProcessPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TGadget* StartTimer(int32_t periodMs) {
  TGadget* g = NewGadget(TGadgetKind::Timer, nullptr);
  g->timer = new QTimer;
  // Qt's default timer type may be off by some percent of the period; this one aims at millisecond
  // accuracy.
  g->timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(g->timer, &QTimer::timeout, g->timer,
                   [g] { Post(EventTimerTick, g, ++g->ticks); });
  g->timer->start(periodMs);
  return g;
}

TGadget* CreateWindow(const std::string& title, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::Window, nullptr);
  auto* window = new TMainWindow(g);
  // Has no parent yet; setCentralWidget gives it to the window, which then deletes it.
  auto* client = new TClientArea(g);
  // Must be set before ResizeClient, which reads the window from the record.
  g->widget = window;
  g->client = client;
  window->setWindowTitle(Latin1(title));
  window->setCentralWidget(client);
  window->statusBar()->setSizeGripEnabled(true);
  ResizeClient(g, width, height);
  g->home = QRect(0, 0, width, height);
  // Centred on the desktop before showing (no frame yet) and again once the frame is known.
  auto centre = [window] {
    if (QScreen* screen = window->screen()) {
      QRect frame = window->frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      // For a window, move places the corner of the outer frame, so the whole frame is centred in
      // the part of the screen that desktop panels leave free.
      window->move(frame.topLeft());
    }
  };
  centre();
  window->show();
  centre();
  return g;
}

TGadget* CreateCanvas(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::Canvas, parent);
  return Place(g, new TCanvasWidget(g, Parent(parent)), x, y, width, height);
}

TGadget* CreateGroupPanel(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                          const std::string& title) {
  TGadget* g = NewGadget(TGadgetKind::GroupPanel, parent);
  auto* box = new QGroupBox(Latin1(title), Parent(parent));
  auto* client = new TClientArea(g, box);
  // Leaves 4 pixels at the left, right and bottom and 16 at the top for the frame and title: a 200
  // by 100 box gets an area of 192 by 80. Children count from this area, so one at 0, 0 lies at 4,
  // 16 in the box.
  client->setGeometry(4, 16, std::max(0, width - 8), std::max(0, height - 20));
  // Has to precede Place, which would otherwise take the box itself as the client area.
  g->client = client;
  return Place(g, box, x, y, width, height);
}

TGadget* CreateButton(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                      const std::string& label) {
  TGadget* g = NewGadget(TGadgetKind::Button, parent);
  auto* button = new QPushButton(Latin1(label), Parent(parent));
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, [g] { Post(EventGadgetAction, g, 0); });
  return Place(g, button, x, y, width, height);
}

TGadget* CreateCombo(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::Combo, parent);
  auto* combo = new QComboBox(Parent(parent));
  combo->setEditable(false);
  // The program's own changes run with signals blocked, so this is the user's pick of
  // another entry.
  QObject::connect(combo, &QComboBox::currentIndexChanged,
                   [g](int index) { Post(EventGadgetAction, g, index); });
  return Place(g, combo, x, y, width, height);
}

TGadget* CreateStepper(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::Stepper, parent);
  return Place(g, new TStepperWidget(g, Parent(parent)), x, y, width, height);
}

TGadget* CreatePanel(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::Panel, parent);
  auto* panel = new QFrame(Parent(parent));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // A plain child widget does not paint its palette's background; without this SetPanelColor would
  // have no visible effect.
  panel->setAutoFillBackground(true);
  return Place(g, panel, x, y, width, height);
}

TGadget* CreateList(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::List, parent);
  auto* list = new TListWidget(g, Parent(parent));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // The selection stays as visible as with the focus.
  QPalette palette = list->palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  }
  list->setPalette(palette);
  // A right click then emits the signal connected below instead of opening a menu of Qt's own.
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(list, &QListWidget::itemSelectionChanged,
                   [g, list] { Post(EventGadgetSelect, g, list->Selected()); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, [g, list](QListWidgetItem* item) {
    Post(EventGadgetAction, g, list->row(item));
  });
  QObject::connect(list, &QListWidget::customContextMenuRequested, [g, list](const QPoint& at) {
    // The row is -1 when the click was not on an entry.
    Post(EventGadgetMenu, g, list->indexAt(at).row());
  });
  return Place(g, list, x, y, width, height);
}

TGadget* CreateLabel(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                     const std::string& text) {
  TGadget* g = NewGadget(TGadgetKind::Label, parent);
  auto* label = new QLabel(Latin1(text), Parent(parent));
  // Qt centres label text vertically by default; here it starts at the top of the given rectangle.
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return Place(g, label, x, y, width, height);
}

TGadget* CreateTrackbar(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::Trackbar, parent);
  auto* slider = new QSlider(Qt::Horizontal, Parent(parent));
  // SetRange and SetValue block this signal, so the event stands for a move by the user.
  QObject::connect(slider, &QSlider::valueChanged,
                   [g](int value) { Post(EventGadgetAction, g, value); });
  return Place(g, slider, x, y, width, height);
}

// Acts from the next resize on; a control that has already been moved is not put back.
void LockLeftTop(TGadget* gadget) {
  gadget->lockedLeftTop = true;
}

int32_t ClientWidth(TGadget* gadget) {
  return gadget->client->width();
}
int32_t ClientHeight(TGadget* gadget) {
  return gadget->client->height();
}
// The current place in the parent's client area, which can differ from the one given at creation
// after a resize.
int32_t GadgetY(TGadget* gadget) {
  return gadget->widget->y();
}
int32_t GadgetHeight(TGadget* gadget) {
  return gadget->widget->height();
}

void AddItem(TGadget* gadget, const std::string& text) {
  // Keeps the program's own changes from being reported as the user's; the other functions that
  // change entries, values or ranges do the same.
  QSignalBlocker block(gadget->widget);
  if (auto* combo = qobject_cast<QComboBox*>(gadget->widget)) {
    // A first entry would otherwise become selected by itself.
    int keep = combo->currentIndex();
    combo->addItem(Latin1(text));
    combo->setCurrentIndex(keep);
  } else if (auto* list = qobject_cast<QListWidget*>(gadget->widget)) {
    list->addItem(Latin1(text));
  }
}

void RemoveItem(TGadget* gadget, int32_t index) {
  QSignalBlocker block(gadget->widget);
  if (auto* combo = qobject_cast<QComboBox*>(gadget->widget)) {
    combo->removeItem(index);
  } else if (auto* list = qobject_cast<QListWidget*>(gadget->widget)) {
    // The list hears of selection changes through this model's signals, so they are blocked too.
    // Removing the selected entry can change the selection without an event.
    QSignalBlocker blockSelection(list->selectionModel());
    // takeItem hands the entry over to the caller, who must delete it. For an index out of range
    // it gives null, and nothing happens.
    delete list->takeItem(index);
  }
}

void ClearItems(TGadget* gadget) {
  QSignalBlocker block(gadget->widget);
  if (auto* combo = qobject_cast<QComboBox*>(gadget->widget)) {
    combo->clear();
  } else if (auto* list = qobject_cast<QListWidget*>(gadget->widget)) {
    QSignalBlocker blockSelection(list->selectionModel());
    list->clear();
  }
}

// An index of -1 leaves nothing selected, in a combo as in a list.
void SelectItem(TGadget* gadget, int32_t index) {
  QSignalBlocker block(gadget->widget);
  if (auto* combo = qobject_cast<QComboBox*>(gadget->widget)) {
    combo->setCurrentIndex(index);
  } else if (auto* list = qobject_cast<QListWidget*>(gadget->widget)) {
    QSignalBlocker blockSelection(list->selectionModel());
    if (index < 0 || index >= list->count()) {
      // Leaves the current row as it was, which is why Selected looks at the selection.
      list->clearSelection();
    } else {
      // The explicit command selects the row even if it is already the current one.
      list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
  }
}

int32_t SelectedItem(TGadget* gadget) {
  if (auto* combo = qobject_cast<QComboBox*>(gadget->widget)) return combo->currentIndex();
  // TListWidget has no Q_OBJECT macro, so qobject_cast cannot recognise it; the same holds for
  // TStepperWidget below.
  if (auto* list = dynamic_cast<TListWidget*>(gadget->widget)) return list->Selected();
  return -1;
}

int32_t ItemCount(TGadget* gadget) {
  if (auto* combo = qobject_cast<QComboBox*>(gadget->widget)) return combo->count();
  if (auto* list = qobject_cast<QListWidget*>(gadget->widget)) return list->count();
  return 0;
}

// Gives an empty text for an index out of range or a control without entries.
std::string ItemText(TGadget* gadget, int32_t index) {
  QString text;
  if (auto* combo = qobject_cast<QComboBox*>(gadget->widget)) {
    text = combo->itemText(index);
  } else if (auto* list = qobject_cast<QListWidget*>(gadget->widget)) {
    if (QListWidgetItem* item = list->item(index)) text = item->text();
  }
  return text.toLatin1().toStdString();
}

void SetRange(TGadget* gadget, int32_t lowest, int32_t highest) {
  if (auto* stepper = dynamic_cast<TStepperWidget*>(gadget->widget)) {
    // A stepper only stores the bounds and leaves its value alone until the next step, while a
    // slider moves its value into the new range at once.
    stepper->lowest = lowest;
    stepper->highest = highest;
  } else if (auto* slider = qobject_cast<QSlider*>(gadget->widget)) {
    QSignalBlocker block(slider);
    slider->setRange(lowest, highest);
  }
}

void SetValue(TGadget* gadget, int32_t value) {
  if (auto* stepper = dynamic_cast<TStepperWidget*>(gadget->widget)) {
    stepper->value = value;
  } else if (auto* slider = qobject_cast<QSlider*>(gadget->widget)) {
    QSignalBlocker block(slider);
    // The slider limits the value to its range, so SetRange has to come first: 150 set while the
    // maximum is 99 stays 99. A stepper takes the value as it is.
    slider->setValue(value);
  }
}

int32_t GadgetValue(TGadget* gadget) {
  if (auto* stepper = dynamic_cast<TStepperWidget*>(gadget->widget)) return stepper->value;
  if (auto* slider = qobject_cast<QSlider*>(gadget->widget)) return slider->value();
  return 0;
}

int32_t RangeLowest(TGadget* gadget) {
  if (auto* stepper = dynamic_cast<TStepperWidget*>(gadget->widget)) return stepper->lowest;
  if (auto* slider = qobject_cast<QSlider*>(gadget->widget)) return slider->minimum();
  return 0;
}

int32_t RangeHighest(TGadget* gadget) {
  if (auto* stepper = dynamic_cast<TStepperWidget*>(gadget->widget)) return stepper->highest;
  if (auto* slider = qobject_cast<QSlider*>(gadget->widget)) return slider->maximum();
  return 0;
}

void SetPanelColor(TGadget* gadget, uint8_t r, uint8_t g, uint8_t b) {
  // Starts from the present palette so that the other colours are kept.
  QPalette palette = gadget->widget->palette();
  palette.setColor(QPalette::Window, QColor(r, g, b));
  gadget->widget->setPalette(palette);
}

void ResetPanelColor(TGadget* gadget) {
  // A default palette sets no colours of its own, so the widget takes them from its surroundings
  // again.
  gadget->widget->setPalette(QPalette());
}

// Shares ownership, so the surface lives at least until another one is set. Nothing is painted
// here; that takes PresentCanvas or RequestRedraw.
void SetCanvasSurface(TGadget* canvas, std::shared_ptr<TSurface> surface) {
  canvas->surface = std::move(surface);
}

// Queues a paint without setting presentPending, so paintEvent shows the old picture and posts
// EventGadgetPaint for the program to draw anew.
void RequestRedraw(TGadget* canvas) {
  canvas->widget->update();
}

void PresentCanvas(TGadget* canvas) {
  // A hidden widget is not painted, so the flag would stay set and swallow the paint event that is
  // due when it appears.
  if (!canvas->widget->isVisible()) return;
  canvas->presentPending = true;
  // Paints before returning, unlike update, so the flag is used up by this very paint.
  canvas->widget->repaint();
}

void ResizeClient(TGadget* window, int32_t width, int32_t height) {
  auto* main = static_cast<QMainWindow*>(window->widget);
  // The status bar takes its height from the window, so it is added: a client of 600 with a bar of
  // 22 needs 622. The size hint serves even before the window is first laid out.
  int32_t bar = main->statusBar()->sizeHint().height();
  main->resize(width, height + bar);
}

TGadgetInfo DescribeGadget(TGadget* gadget) {
  TGadgetInfo info;
  info.kind = gadget->kind;
  info.parent = gadget->parent;
  // Timers have no widget, so only kind and parent are filled in.
  if (!gadget->widget) return info;
  QWidget* w = gadget->widget;
  info.visible = w->isVisible();
  if (gadget->kind == TGadgetKind::Window) {
    info.x = w->x();
    info.y = w->y();
    // For a window the size is that of the client area, while x and y belong to the outer frame.
    info.width = gadget->client->width();
    info.height = gadget->client->height();
    info.text = w->windowTitle().toLatin1().toStdString();
    return info;
  }
  info.x = w->x();
  info.y = w->y();
  info.width = w->width();
  info.height = w->height();
  if (auto* box = qobject_cast<QGroupBox*>(w)) info.text = box->title().toLatin1().toStdString();
  if (auto* button = qobject_cast<QPushButton*>(w)) {
    info.text = button->text().toLatin1().toStdString();
  }
  if (auto* label = qobject_cast<QLabel*>(w)) info.text = label->text().toLatin1().toStdString();
  return info;
}

// In creation order; the pointers are valid until DestroyGadgets.
std::vector<TGadget*> AllGadgets() {
  std::vector<TGadget*> all;
  for (const auto& g : gadgets) all.push_back(g.get());
  return all;
}

void DestroyGadgets() {
  destroying = true;
  for (const auto& g : gadgets) {
    if (g->timer) delete g->timer;
    // Qt deletes child widgets along with their window, so deleting a child here as well would
    // free it twice.
    if (!g->parent && g->widget) delete g->widget;
  }
  // Only after the widgets, which hold pointers to these records.
  gadgets.clear();
  destroying = false;
}

QWidget* GadgetWidget(TGadget* gadget) {
  return gadget->widget;
}
QWidget* GadgetClient(TGadget* gadget) {
  return gadget->client;
}
