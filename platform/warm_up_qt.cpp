// Two pieces of the toolkit's first-use work cost several milliseconds each on the main
// thread between creating the window and showing its first picture:
// - fontconfig reads its whole configuration (some seventy files) the first time a control
//   measures text;
// - the image reader opens every image-format plugin before it reads its first picture (the
//   style's group-box frame), although the program decodes its own files itself.
// Both are done here on a second thread instead: the first while the toolkit starts, the
// second once the application object exists (the plugins are found through it).
#include "platform/warm_up_qt.h"

#include <dlfcn.h>

#include <QImageReader>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {
struct TWarmUp {
  std::mutex mutex;
  std::condition_variable_any changed;
  bool fontsRead = true;  // until a warm-up starts there is nothing to wait for
  bool applicationMade = false;
  // Last, so that it goes first: a thread still waiting for the application object when the
  // process ends is stopped, and every thread is joined.
  std::jthread thread;
};

TWarmUp& WarmUp() {
  static TWarmUp warmUp;
  return warmUp;
}

void ReadFontConfiguration() {
  // Looked up rather than linked: it is there only when the toolkit itself uses fontconfig,
  // and then it is what the toolkit calls first.
  using TFcInit = int (*)();
  if (auto fcInit = reinterpret_cast<TFcInit>(dlsym(RTLD_DEFAULT, "FcInit"))) fcInit();
}

void RunWarmUp(std::stop_token stop) {
  TWarmUp& w = WarmUp();
  ReadFontConfiguration();
  {
    std::unique_lock lock(w.mutex);
    w.fontsRead = true;
    w.changed.notify_all();
    if (!w.changed.wait(lock, stop, [&w] { return w.applicationMade; })) return;
  }
  // Opens and keeps every image-format plugin; the toolkit's loader is shared and locked, so
  // the main thread's first picture finds them open or waits for them.
  QImageReader::supportedImageFormats();
}
}  // namespace

void StartToolkitWarmUp() {
  TWarmUp& w = WarmUp();
  std::lock_guard lock(w.mutex);
  if (w.thread.joinable() || w.applicationMade) return;
  try {
    w.thread = std::jthread(RunWarmUp);
  } catch (const std::system_error&) {
    return;  // no thread to spare: the toolkit does the work itself when it needs it
  }
  w.fontsRead = false;  // the thread takes the lock only after this
}

void ToolkitApplicationMade() {
  TWarmUp& w = WarmUp();
  std::lock_guard lock(w.mutex);
  w.applicationMade = true;
  w.changed.notify_all();
}

void WaitForFontsRead() {
  TWarmUp& w = WarmUp();
  std::unique_lock lock(w.mutex);
  w.changed.wait(lock, [&w] { return w.fontsRead; });
}

void FinishToolkitWarmUp() {
  TWarmUp& w = WarmUp();
  if (w.thread.joinable()) w.thread.join();
}
