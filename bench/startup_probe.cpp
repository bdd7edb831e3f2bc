// charmaker's start-up exactly as its main() runs it, ending the process as soon as the
// canvas has shown its first painted picture. Built only for the benchmarks: the shipped
// program has no such exit.
//
// The canvas shows the back buffer on every Qt paint; its first Qt paint asks the program
// to draw, and the program's present brings the second. So the end of the canvas's second
// paint is the moment the first canvas picture is on the window. The canvas is the one
// widget that paints opaquely.
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "app/exit.h"
#include "app/startup.h"
#include "model/dialogs.h"
#include "ui/gui.h"

namespace {
struct TFirstCanvasPicture : QObject {
  int paints = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Paint && widget &&
        widget->testAttribute(Qt::WA_OpaquePaintEvent) && ++paints == 2) {
      QTimer::singleShot(0, [] { _exit(0); });  // once this paint has been delivered
    }
    return false;
  }
};
}  // namespace

int main() {
  return RunGuarded([] {
    InitGui();
    QApplication::instance()->installEventFilter(new TFirstCanvasPicture);
    return RunProgram();
  });
}
