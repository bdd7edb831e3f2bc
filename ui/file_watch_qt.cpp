#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>
#include <tuple>

#include "ui/file_watch.h"
#include "ui/gadget_qt.h"

namespace {
// What a save changes: the file's identity (a rename over it gives a new one), size and times.
struct TStamp {
  bool exists = false;
  uint64_t device = 0, inode = 0;
  int64_t size = 0, modified = 0, changed = 0;  // bytes; nanoseconds since 1970
  bool operator==(const TStamp&) const = default;
};

TStamp StampOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return {};
  auto nanoseconds = [](const timespec& time) {
    return int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
  };
  return {true,
          uint64_t(info.st_dev),
          uint64_t(info.st_ino),
          int64_t(info.st_size),
          nanoseconds(info.st_mtim),
          nanoseconds(info.st_ctim)};
}

struct TWatch : QObject {
  QFileSystemWatcher watcher;
  QTimer settle;
  std::string path;
  QString file;     // path as Qt names it
  TStamp pending;   // at the last change seen
  TStamp reported;  // when last reported, or when the watch began

  explicit TWatch(QObject* parent) : QObject(parent) {
    settle.setSingleShot(true);
    auto changed = [this] {
      pending = StampOf(path);
      settle.start();
    };
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&settle, &QTimer::timeout, this, [this] { Settled(); });
  }

  void Settled() {
    TStamp now = StampOf(path);
    // A file replaced by a rename is a new file, which the watcher must be told of again.
    if (now.exists && !watcher.files().contains(file)) watcher.addPath(file);
    if (!(now == pending)) {  // still being written
      pending = now;
      settle.start();
      return;
    }
    if (!now.exists || now == reported) return;
    reported = now;
    Post(EventFileSaved, nullptr, 0, path);
  }
};

QPointer<TWatch> watch;
}  // namespace

void WatchFile(const std::string& path, int32_t settleMs) {
  if (!QCoreApplication::instance()) return;
  // Owned by the application object, so it goes with it.
  if (!watch) watch = new TWatch(QCoreApplication::instance());
  TWatch& w = *watch;
  w.settle.setInterval(settleMs);
  if (path == w.path) return;
  w.settle.stop();
  if (!w.watcher.files().isEmpty()) w.watcher.removePaths(w.watcher.files());
  if (!w.watcher.directories().isEmpty()) w.watcher.removePaths(w.watcher.directories());
  w.path = path;
  if (path.empty()) return;
  w.file = QFile::decodeName(QByteArray::fromStdString(path));
  w.pending = w.reported = StampOf(path);
  w.watcher.addPath(QFileInfo(w.file).absolutePath());
  if (w.pending.exists) w.watcher.addPath(w.file);
}

std::string WatchedFile() {
  return watch ? watch->path : std::string();
}
