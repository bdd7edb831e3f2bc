// The main window's status bar. The window is found among the top-level widgets, so this
// needs nothing from the code that builds it.
#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

#include "platform/gui.h"

void ShowStatusMessage(const std::string& text) {
  if (!QApplication::instance()) return;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<QMainWindow*>(widget)) {
      window->statusBar()->showMessage(QString::fromLatin1(text.data(), qsizetype(text.size())));
      return;
    }
  }
}
