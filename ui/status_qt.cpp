// The main window's status bar: one text field that shows the program's text, or for a few
// seconds a message. The message's time is read from the clock (os/clock.h), so tests that set
// the clock decide when it ends.
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include "os/clock.h"
#include "ui/gadget_qt.h"
#include "ui/gui.h"

namespace {
QPointer<QLabel> field;  // goes when its window goes
std::string lookText;
std::string message;
uint32_t messageShownAt = 0;
bool messageUp = false;

void Refresh() {
  if (!field) return;
  // Unsigned difference: right across the clock's wrap.
  if (messageUp && ClockMilliseconds() - messageShownAt >= StatusMessageMs) messageUp = false;
  QString shown = QtText(messageUp ? message : lookText);
  if (field->text() != shown) field->setText(shown);
}
}  // namespace

void BuildStatusBar(TGadget* window) {
  QStatusBar* bar = static_cast<QMainWindow*>(window->widget)->statusBar();
  field = new QLabel(bar);
  field->setObjectName("statusText");
  // A long text is cut off rather than widening the window.
  field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bar->addWidget(field, 1);
  lookText.clear();
  messageUp = false;
}

void SetStatusText(const std::string& text) {
  lookText = text;
  Refresh();
}

void ShowStatusMessage(const std::string& text) {
  if (!field) return;
  message = text;
  messageShownAt = ClockMilliseconds();
  messageUp = true;
  Refresh();
  // The program's events check the time too; this covers a window with nothing going on.
  QTimer::singleShot(int(StatusMessageMs) + 50, Qt::PreciseTimer, field, Refresh);
}
