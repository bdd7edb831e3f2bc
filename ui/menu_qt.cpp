// The Qt side of ui/gui.h's menus: the menu bar of the main window, its menus and
// items, and which keys an item takes. Every item is a QAction; choosing it raises the same
// GadgetAction a button raises, so the program dispatches both alike.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "ui/gadget_qt.h"
#include "ui/gui.h"

namespace {
QKeySequence::StandardKey StandardKey(TStandardKeys keys) {
  switch (keys) {
    case TStandardKeys::New:
      return QKeySequence::New;
    case TStandardKeys::Open:
      return QKeySequence::Open;
    case TStandardKeys::Save:
      return QKeySequence::Save;
    case TStandardKeys::SaveAs:
      return QKeySequence::SaveAs;
    case TStandardKeys::Quit:
      return QKeySequence::Quit;
    case TStandardKeys::Undo:
      return QKeySequence::Undo;
    case TStandardKeys::Redo:
      return QKeySequence::Redo;
    case TStandardKeys::ZoomIn:
      return QKeySequence::ZoomIn;
    case TStandardKeys::ZoomOut:
      return QKeySequence::ZoomOut;
    case TStandardKeys::None:
      break;
  }
  return QKeySequence::UnknownKey;
}

// Lists and combos search by the characters typed and activate with Enter, so a plain key
// that types a character, or Enter, belongs to them while they have the focus. Keys with
// Ctrl, Alt or Meta are the window's. Steppers and sliders use only the arrow and page keys,
// which no item takes.
bool KeyOfTheFocus(QObject* target, const QKeyEvent& key) {
  auto* widget = qobject_cast<QWidget*>(target);
  bool typing = false;
  for (QWidget* w = widget; w && !typing; w = w->parentWidget()) {
    typing = qobject_cast<QAbstractItemView*>(w) || qobject_cast<QComboBox*>(w);
  }
  if (!typing) return false;
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return true;
  return !key.text().isEmpty() && key.text().at(0).isPrint();
}

struct TFocusKeysFilter : QObject {
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride &&
        KeyOfTheFocus(target, *static_cast<QKeyEvent*>(event))) {
      event->accept();
      return true;
    }
    return false;
  }
};

QMenuBar* MenuBarOf(TGadget* window) {
  auto* main = static_cast<QMainWindow*>(window->widget);
  if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget())) return bar;
  static TFocusKeysFilter* filter = nullptr;
  if (!filter) {
    filter = new TFocusKeysFilter;
    QCoreApplication::instance()->installEventFilter(filter);
  }
  auto* bar = new QMenuBar(main);
  // In the window, above the controls, on every desktop.
  bar->setNativeMenuBar(false);
  main->setMenuBar(bar);
  return bar;
}
}  // namespace

TGadget* CreateMenu(TGadget* window, const std::string& title) {
  QMenuBar* bar = MenuBarOf(window);
  TGadget* g = NewGadget(TGadgetKind::Menu, window);
  auto* menu = bar->addMenu(QtText(title));
  g->widget = g->client = menu;
  // The window grows by the bar (its height is known once it holds a menu); the client area
  // keeps the size it was made with, and the window stays centred.
  ResizeClient(window, window->home.width(), window->home.height());
  CentreWindow(window->widget);
  return g;
}

TGadget* CreateMenuItem(TGadget* menu, const std::string& text, const TShortcuts& shortcuts) {
  TGadget* g = NewGadget(TGadgetKind::MenuItem, menu);
  auto* action = static_cast<QMenu*>(menu->widget)->addAction(QtText(text));
  QList<QKeySequence> keys;
  if (shortcuts.standard != TStandardKeys::None) {
    keys = QKeySequence::keyBindings(StandardKey(shortcuts.standard));
  }
  for (const std::string& text : shortcuts.keys) {
    QKeySequence key = QKeySequence::fromString(QtText(text));
    if (!keys.contains(key)) keys.append(key);
  }
  action->setShortcuts(keys);
  QObject::connect(action, &QAction::triggered, [g] { Post(EventGadgetAction, g, 0); });
  g->action = action;
  return g;
}

void AddMenuSeparator(TGadget* menu) {
  static_cast<QMenu*>(menu->widget)->addSeparator();
}

// The control joins the item's widgets, so that its keys work while the control (or the
// open menu itself) has the focus.
void LimitShortcutsTo(TGadget* item, TGadget* control) {
  item->action->setShortcutContext(Qt::WidgetShortcut);
  control->widget->addAction(item->action);
}

void SetItemText(TGadget* item, const std::string& text) {
  item->action->setText(QtText(text));
}

void SetItemEnabled(TGadget* item, bool enabled) {
  item->action->setEnabled(enabled);
}

bool ItemEnabled(TGadget* item) {
  return item->action->isEnabled();
}

void SetItemChecked(TGadget* item, bool checked) {
  item->action->setCheckable(true);
  item->action->setChecked(checked);
}

bool ItemChecked(TGadget* item) {
  return item->action->isChecked();
}

std::vector<std::string> ItemShortcuts(TGadget* item) {
  std::vector<std::string> keys;
  for (const QKeySequence& key : item->action->shortcuts()) {
    keys.push_back(key.toString(QKeySequence::PortableText).toStdString());
  }
  return keys;
}
