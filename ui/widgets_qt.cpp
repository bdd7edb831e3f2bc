// The Qt side of ui/gui.h for the single controls: buttons, the combo, the stepper,
// the colour panel, the list, the label and the trackbar, and what the program reads from
// and sets in them. What the program sets runs with the control's signals blocked, so only
// the user's own changes raise events.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "ui/gadget_qt.h"
#include "ui/gui.h"

namespace {
// One focusable control: the arrow keys and the mouse wheel step it, and its two arrow
// buttons serve the mouse. Every step of the user's raises the same action.
struct TStepperWidget : QWidget {
  TGadget* owner;
  // SetRange and SetValue write these directly and post nothing. They do not clamp value either;
  // the next Step brings it into the range.
  int32_t lowest = 0, highest = 0, value = 0;
  int wheelAngle = 0;  // eighths of a degree turned and not yet stepped (120 a notch)

  TStepperWidget(TGadget* owner_, QWidget* parent) : QWidget(parent), owner(owner_) {
    // Takes focus by Tab and by click; without focus the arrow keys would not arrive here.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);  // room for the focus frame
    layout->setSpacing(0);
    for (int step : {-1, 1}) {
      auto* arrow = new QToolButton(this);
      arrow->setArrowType(step < 0 ? Qt::LeftArrow : Qt::RightArrow);
      // Holding an arrow down repeats clicked, and so Step.
      arrow->setAutoRepeat(true);
      arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      // A click on an arrow focuses the stepper; the arrows are no tab stops of their own.
      arrow->setFocusPolicy(Qt::ClickFocus);
      arrow->setFocusProxy(this);
      layout->addWidget(arrow);
      connect(arrow, &QToolButton::clicked, this, [this, step] { Step(step); });
    }
  }
  void Step(int32_t step) {
    // std::clamp needs its bounds in order, so min and max let the range be given either way
    // round: lowest 10 and highest 0 act as 0 to 10.
    int32_t next = std::clamp(int32_t(int64_t(value) + step), std::min(lowest, highest),
                              std::max(lowest, highest));
    // At an end of the range nothing changes, so no action is posted.
    if (next == value) return;
    value = next;
    Post(EventGadgetAction, owner, value);
  }
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Left:
      case Qt::Key_Down:
        Step(-1);
        break;
      case Qt::Key_Right:
      case Qt::Key_Up:
        Step(1);
        break;
      default:
        // The base class ignores the event, which lets it travel on to the parent widget.
        QWidget::keyPressEvent(event);
    }
  }
  void wheelEvent(QWheelEvent* event) override {
    wheelAngle += event->angleDelta().y();
    // Fine wheels and touchpads send small angles. Three turns of 50 add up to 50, 100 and 150;
    // the third gives one notch and leaves 30. Division rounds towards zero, so -150 likewise
    // gives -1 and leaves -30.
    int32_t notches = wheelAngle / 120;
    wheelAngle -= notches * 120;
    // Several notches in one event make one larger step and at most one action.
    if (notches != 0) Step(notches);
  }
  void paintEvent(QPaintEvent*) override {
    // The arrows are child widgets and paint themselves; only the focus frame is drawn here, in
    // the margin the layout leaves.
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
  }
};

// A left click beside the thumb puts the thumb there, whatever the desktop's style does
// with it (some move it one page towards the click).
struct TJumpClickStyle : QProxyStyle {
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    int value = QProxyStyle::styleHint(hint, option, widget, returned);
    // Adds the left button to whatever buttons the base style already names; other hints pass
    // through unchanged.
    return hint == SH_Slider_AbsoluteSetButtons ? value | Qt::LeftButton : value;
  }
};

// A list whose selection the user can drop by clicking the empty space beside its rows, and which
// reports that selection as a row number or -1.
struct TListWidget : QListWidget {
  TGadget* owner;
  TListWidget(TGadget* owner_, QWidget* parent) : QListWidget(parent), owner(owner_) {}
  void mousePressEvent(QMouseEvent* event) override {
    // Dropping a selection emits itemSelectionChanged, so the program gets a select event with -1.
    if (!indexAt(event->position().toPoint()).isValid()) clearSelection();
    QListWidget::mousePressEvent(event);
  }
  int32_t Selected() const {
    // Asks for the selection and not the current row, because a list can still have a current row
    // after its selection is cleared.
    QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : int32_t(rows.first().row());
  }
};
}  // namespace

// The creators here share one pattern: NewGadget registers the gadget, the widget becomes a Qt
// child of the parent's client area, and Place sets its geometry, shows it and returns the gadget.
// Handlers may hold on to g because the registry keeps it at a fixed address until DestroyGadgets.
TGadget* CreateButton(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                      const std::string& label) {
  TGadget* g = NewGadget(TGadgetKind::Button, parent);
  auto* button = new QPushButton(QtText(label), parent->client);
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, [g] { Post(EventGadgetAction, g, 0); });
  return Place(g, button, x, y, width, height);
}

TGadget* CreateCombo(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::Combo, parent);
  auto* combo = new QComboBox(parent->client);
  combo->setEditable(false);
  // The program's own changes run with signals blocked, so this is the user's pick of
  // another entry.
  QObject::connect(combo, &QComboBox::currentIndexChanged,
                   [g](int index) { Post(EventGadgetAction, g, index); });
  return Place(g, combo, x, y, width, height);
}

TGadget* CreateStepper(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::Stepper, parent);
  return Place(g, new TStepperWidget(g, parent->client), x, y, width, height);
}

TGadget* CreatePanel(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::Panel, parent);
  auto* panel = new QFrame(parent->client);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // SetPanelColour changes only the palette's Window colour, which the frame paints because of
  // this.
  panel->setAutoFillBackground(true);
  return Place(g, panel, x, y, width, height);
}

TGadget* CreateList(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::List, parent);
  auto* list = new TListWidget(g, parent->client);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // The selection stays as visible as with the focus.
  QPalette palette = list->palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  }
  list->setPalette(palette);
  QObject::connect(list, &QListWidget::itemSelectionChanged,
                   [g, list] { Post(EventGadgetSelect, g, list->Selected()); });
  // If the first click changes the selection, its select event comes before this action. Both
  // carry the row.
  QObject::connect(list, &QListWidget::itemDoubleClicked, [g, list](QListWidgetItem* item) {
    Post(EventGadgetAction, g, list->row(item));
  });
  return Place(g, list, x, y, width, height);
}

TGadget* CreateLabel(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                     const std::string& text) {
  TGadget* g = NewGadget(TGadgetKind::Label, parent);
  auto* label = new QLabel(QtText(text), parent->client);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return Place(g, label, x, y, width, height);
}

TGadget* CreateTrackbar(TGadget* parent, int32_t x, int32_t y, int32_t width, int32_t height) {
  TGadget* g = NewGadget(TGadgetKind::Trackbar, parent);
  auto* slider = new QSlider(Qt::Horizontal, parent->client);
  // Made from the style's name so that the proxy gets a base style of its own; given the
  // application's style object, it would take ownership of it.
  auto* style = new TJumpClickStyle(QApplication::style()->name());
  // setStyle does not take ownership, so the slider becomes the style's parent and deletes it.
  style->setParent(slider);
  slider->setStyle(style);
  QObject::connect(slider, &QSlider::valueChanged,
                   [g](int value) { Post(EventGadgetAction, g, value); });
  return Place(g, slider, x, y, width, height);
}

void AddItem(TGadget* gadget, const std::string& text) {
  QSignalBlocker block(gadget->widget);
  if (auto* combo = qobject_cast<QComboBox*>(gadget->widget)) {
    // A first entry would otherwise become selected by itself.
    int keep = combo->currentIndex();
    combo->addItem(QtText(text));
    // On an empty combo keep is -1, which takes the automatic selection away again; otherwise the
    // entry chosen before stays chosen.
    combo->setCurrentIndex(keep);
  } else if (auto* list = qobject_cast<QListWidget*>(gadget->widget)) {
    list->addItem(QtText(text));
  }
}

void ClearItems(TGadget* gadget) {
  QSignalBlocker block(gadget->widget);
  if (auto* combo = qobject_cast<QComboBox*>(gadget->widget)) {
    combo->clear();
  } else if (auto* list = qobject_cast<QListWidget*>(gadget->widget)) {
    // The selection model is an object of its own, which the blocker on the list does not silence.
    QSignalBlocker blockSelection(list->selectionModel());
    list->clear();
  }
}

void SelectItem(TGadget* gadget, int32_t index) {
  QSignalBlocker block(gadget->widget);
  if (auto* combo = qobject_cast<QComboBox*>(gadget->widget)) {
    // An index of -1 leaves the combo with no entry chosen.
    combo->setCurrentIndex(index);
  } else if (auto* list = qobject_cast<QListWidget*>(gadget->widget)) {
    QSignalBlocker blockSelection(list->selectionModel());
    if (index < 0 || index >= list->count()) {
      list->clearSelection();
    } else {
      // Replaces the old selection and also moves the current row, so the arrow keys go on from
      // here.
      list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
  }
}

int32_t SelectedItem(TGadget* gadget) {
  if (auto* combo = qobject_cast<QComboBox*>(gadget->widget)) return combo->currentIndex();
  // Selected belongs to TListWidget, which has no Q_OBJECT macro, so qobject_cast cannot tell it
  // from a QListWidget; dynamic_cast can.
  if (auto* list = dynamic_cast<TListWidget*>(gadget->widget)) return list->Selected();
  return -1;
}

int32_t ItemCount(TGadget* gadget) {
  if (auto* combo = qobject_cast<QComboBox*>(gadget->widget)) return combo->count();
  if (auto* list = qobject_cast<QListWidget*>(gadget->widget)) return list->count();
  return 0;
}

std::string ItemText(TGadget* gadget, int32_t index) {
  QString text;
  if (auto* combo = qobject_cast<QComboBox*>(gadget->widget)) {
    text = combo->itemText(index);
  } else if (auto* list = qobject_cast<QListWidget*>(gadget->widget)) {
    // item returns null for a row that does not exist, so the result is then empty, as it is for a
    // combo.
    if (QListWidgetItem* item = list->item(index)) text = item->text();
  }
  return Utf8Text(text);
}

void SetRange(TGadget* gadget, int32_t lowest, int32_t highest) {
  if (auto* stepper = dynamic_cast<TStepperWidget*>(gadget->widget)) {
    stepper->lowest = lowest;
    stepper->highest = highest;
  } else if (auto* slider = qobject_cast<QSlider*>(gadget->widget)) {
    QSignalBlocker block(slider);
    // QSlider moves its value into the new range at once, and the blocker keeps that quiet: a
    // slider at 80 given 0 to 50 goes to 50 without an event. A stepper at 80 stays there until
    // its next step.
    slider->setRange(lowest, highest);
  }
}

void SetValue(TGadget* gadget, int32_t value) {
  if (auto* stepper = dynamic_cast<TStepperWidget*>(gadget->widget)) {
    // No blocker is needed, since only Step posts for a stepper.
    stepper->value = value;
  } else if (auto* slider = qobject_cast<QSlider*>(gadget->widget)) {
    QSignalBlocker block(slider);
    // Clamped to the present range, so SetRange has to come first: in QSlider's initial 0 to 99, a
    // value of 200 would end as 99.
    slider->setValue(value);
  }
}

int32_t GadgetValue(TGadget* gadget) {
  if (auto* stepper = dynamic_cast<TStepperWidget*>(gadget->widget)) return stepper->value;
  if (auto* slider = qobject_cast<QSlider*>(gadget->widget)) return slider->value();
  // Gadgets without a value also give 0, so the result alone does not tell them from a control
  // standing at 0.
  return 0;
}

int32_t RangeLowest(TGadget* gadget) {
  // A stepper returns its ends as SetRange got them, even when swapped. A slider given 10 and 0
  // holds 10 and 10, because QSlider raises the maximum to the minimum.
  if (auto* stepper = dynamic_cast<TStepperWidget*>(gadget->widget)) return stepper->lowest;
  if (auto* slider = qobject_cast<QSlider*>(gadget->widget)) return slider->minimum();
  return 0;
}

int32_t RangeHighest(TGadget* gadget) {
  if (auto* stepper = dynamic_cast<TStepperWidget*>(gadget->widget)) return stepper->highest;
  if (auto* slider = qobject_cast<QSlider*>(gadget->widget)) return slider->maximum();
  return 0;
}

void SetPanelColour(TGadget* gadget, uint8_t r, uint8_t g, uint8_t b) {
  // Starts from the widget's present palette so that its other colours stay as they are.
  QPalette palette = gadget->widget->palette();
  palette.setColor(QPalette::Window, QColor(r, g, b));
  gadget->widget->setPalette(palette);
}

void ResetPanelColour(TGadget* gadget) {
  // An empty palette sets no colours of its own, so the panel goes back to those it inherits.
  gadget->widget->setPalette(QPalette());
}
