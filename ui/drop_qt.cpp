// Drops on the main window. The window takes any drag that carries addresses and hands the
// drop to the program as one WindowDrop event: how many items came and, when it is a single
// file or folder on this computer, its path. Everything else is the program's decision.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "ui/gadget_qt.h"
#include "ui/gui.h"

namespace {
struct TDropFilter : QObject {
  TGadget* window;
  TDropFilter(TGadget* window_, QObject* parent) : QObject(parent), window(window_) {}

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasUrls()) {
          drag->acceptProposedAction();
        } else {
          drag->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = drop->mimeData()->urls();
        std::string path;
        // Paths travel as the file system's own bytes, as the requesters give them.
        if (urls.size() == 1 && urls[0].isLocalFile()) {
          path = QFile::encodeName(urls[0].toLocalFile()).toStdString();
        }
        drop->acceptProposedAction();
        Post(EventWindowDrop, window, int32_t(urls.size()), path);
        return true;
      }
      default:
        return false;
    }
  }
};
}  // namespace

void AcceptDrops(TGadget* window) {
  window->widget->setAcceptDrops(true);
  window->widget->installEventFilter(new TDropFilter(window, window->widget));
}
