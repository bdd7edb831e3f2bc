// The floor for start-up: a bare Qt window of the canvas's size, shown the way charmaker
// shows its window, ending the process once its first paint has been delivered.
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
struct TFirstPaint : QObject {
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) QTimer::singleShot(0, [] { _exit(0); });
    return false;
  }
};
}  // namespace

int main() {
  static int argc = 1;
  static char name[] = "bare_window";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  QWidget window;
  window.resize(430, 470);
  window.installEventFilter(new TFirstPaint);
  window.show();
  return application.exec();
}
