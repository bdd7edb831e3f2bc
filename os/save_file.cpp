#include "os/save_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "errors/errors.h"
#include "os/files.h"

namespace {
// The named temporary files of unfinished saves, for the signal handlers. A handler may only
// read plain memory and call unlink(2), so the names live in fixed slots.
constexpr int kSlots = 1024;
enum : int { kFree, kFilling, kNamed, kFolder };
std::atomic<int> slotStates[kSlots];
char slotNames[kSlots][PATH_MAX];

int Register(const std::string& path, int kind = kNamed) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slotStates[i].compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slotNames[i], path.c_str(), path.size() + 1);
    slotStates[i].store(kind);
    return i;
  }
  return -1;
}

void Forget(int slot) {
  if (slot >= 0) slotStates[slot].store(kFree);
}

// A signal blocked on one thread still reaches the others (a batch exports on several): the
// handler, wherever it runs, waits for every thread's naming or moving to end, and none starts
// once it runs.
std::atomic<int> sectionsHeld{0};
std::atomic<bool> ending{false};

extern "C" void RemoveTemporariesAndEnd(int signal) {
  ending.store(true);
  const timespec pause{0, 1000000};
  while (sectionsHeld.load() > 0) nanosleep(&pause, nullptr);
  for (int i = 0; i < kSlots; ++i) {
    if (slotStates[i].load() == kNamed) unlink(slotNames[i]);
  }
  for (int i = 0; i < kSlots; ++i) {
    if (slotStates[i].load() == kFolder) rmdir(slotNames[i]);
  }
  // The handler was reset to the default when it ran (SA_RESETHAND): the signal, pending
  // until the handler returns, ends the program with the status its sender expects.
  raise(signal);
}

}  // namespace

TSignalsHeld::TSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &previous);
  ++sectionsHeld;
  if (ending.load()) {
    // The handler runs on another thread and ends the program once the others are done.
    --sectionsHeld;
    for (;;) pause();
  }
}

TSignalsHeld::~TSignalsHeld() {
  --sectionsHeld;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

int RegisterTemporary(const std::string& path, bool folder) {
  return Register(path, folder ? kFolder : kNamed);
}

void ForgetTemporary(int slot) {
  Forget(slot);
}

namespace {
constexpr int kMostUnnamed = 256;
std::atomic<int> unnamedOpen{0};

std::string FolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

// Where a write to path lands: path itself, or the end of its chain of symbolic links (which
// need not exist yet).
std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = readlink(current.c_str(), buffer.data(), buffer.size());
    if (length < 0 || size_t(length) >= buffer.size()) throw EWriteError(std::strerror(errno));
    const std::string link(buffer.data(), size_t(length));
    current = link[0] == '/' ? link : FolderOf(current) + "/" + link;
  }
  throw EWriteError(std::strerror(ELOOP));
}

// A name in folder that no file has, for the moment of a move.
std::string FreshName(const std::string& folder) {
  static std::atomic<uint64_t> counter{0};
  for (;;) {
    std::string name =
        folder + "/.charmaker-export-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0) return name;  // free, or the link will say why not
  }
}

// The process's file mode mask. umask(2) reads it only by setting it, and a file that another
// thread (a batch's other export) made in between would take the mask set: so it is read once.
mode_t FileModeMask() {
  static const mode_t mask = [] {
    const mode_t found = umask(0);
    umask(found);
    return found;
  }();
  return mask;
}

// Flushes what was written to fd down to the disk, so that a crash or power cut after the
// rename cannot leave an empty or partial file in its place.
void SyncDescriptor(int fd) {
  // Some file systems cannot sync a folder; the file's own sync is what matters most.
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    throw EWriteError(std::strerror(errno));
  }
}

void SyncFolder(const std::string& folder) {
  // The rename is done by now, so a folder that cannot be synced does not fail the save.
  try {
    SyncToDisk(folder);
  } catch (const EWriteError&) {
  }
}
}  // namespace

TSaveFile::TSaveFile(const std::string& destinationPath)
    : destination(destinationPath), target(ResolveLinks(destinationPath)) {
  const std::string folder = FolderOf(target);
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) throw EWriteError(std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) throw EWriteError(std::strerror(ENOTDIR));
  mode_t mode = 0666 & ~FileModeMask();
  if (stat(target.c_str(), &info) == 0) {
    // A destination that is not a regular file (a folder, a device) is refused: renaming over
    // it would replace the node itself.
    if (!S_ISREG(info.st_mode))
      throw EWriteError(std::strerror(S_ISDIR(info.st_mode) ? EISDIR : EINVAL));
    // A file nobody may write is one its owner meant to keep, even from a user who could.
    if (access(target.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0) {
      throw EWriteError(std::strerror(EACCES));
    }
    mode = info.st_mode & 07777;
  }
  // Each unnamed file holds a descriptor until it is moved into place; past a few hundred at
  // once the files are named, so that a large export cannot run out of descriptors.
  if (unnamedOpen < kMostUnnamed) fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ++unnamedOpen;
    temp = "/proc/self/fd/" + std::to_string(fd);
    if (access(temp.c_str(), F_OK) != 0) {  // no /proc: the file could not be named later
      close(fd);
      fd = -1;
      --unnamedOpen;
    }
  }
  if (fd < 0) {
    TSignalsHeld held;  // the name is registered before any handler could miss it
    std::string pattern = folder + "/.charmaker-export-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw EWriteError(std::strerror(errno));
    temp = name.data();
    slot = Register(temp);
    if (slot < 0) {
      unlink(temp.c_str());
      close(fd);
      fd = -1;
      throw EWriteError(std::strerror(EMFILE));
    }
  }
  fchmod(fd, mode);
  // A named file is opened again when written: an export of many files holds a descriptor
  // only for each unnamed one.
  if (slot >= 0) {
    close(fd);
    fd = -1;
  }
}

TSaveFile::~TSaveFile() {
  if (!committed && slot >= 0) unlink(temp.c_str());
  Forget(slot);
  if (fd >= 0) {
    close(fd);
    --unnamedOpen;
  }
}

namespace {
// The temporary file's descriptor: the one kept for an unnamed file, or one opened by name,
// closed again when it goes.
struct TOpened {
  int fd;
  bool own;
  TOpened(int kept, const std::string& path, int flags)
      : fd(kept >= 0 ? kept : open(path.c_str(), flags | O_CLOEXEC)), own(kept < 0) {
    if (fd < 0) throw EWriteError(std::strerror(errno));
  }
  ~TOpened() {
    if (own) close(fd);
  }
};
}  // namespace

void TSaveFile::Sync() {
  SyncDescriptor(TOpened(fd, temp, O_RDONLY).fd);
}

void TSaveFile::Place() {
  if (slot >= 0) {
    if (rename(temp.c_str(), target.c_str()) != 0) throw EWriteError(std::strerror(errno));
  } else {
    // An unnamed file gets a name in its folder first: a link cannot replace a file.
    std::string name;
    for (;;) {
      name = FreshName(FolderOf(target));
      if (linkat(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
      if (errno != EEXIST) throw EWriteError(std::strerror(errno));
    }
    if (rename(name.c_str(), target.c_str()) != 0) {
      const int reason = errno;
      unlink(name.c_str());
      throw EWriteError(std::strerror(reason));
    }
  }
  committed = true;
}

void TSaveFile::Commit() {
  Sync();
  {
    TSignalsHeld held;
    Place();
  }
  SyncFolder(FolderOf(target));
}

void TSaveFile::WriteAll(const std::string& bytes) {
  const TOpened file(fd, temp, O_WRONLY);
  if (ftruncate(file.fd, 0) != 0) throw EWriteError(std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = pwrite(file.fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) throw EWriteError(std::strerror(wrote < 0 ? errno : ENOSPC));
    done += size_t(wrote);
  }
}

void CommitTogether(const std::vector<TSaveFile*>& files) {
  for (TSaveFile* file : files) {
    try {
      file->Sync();
    } catch (EWriteError& failure) {
      failure.path = file->destination;
      throw;
    }
  }
  struct TMoved {
    TSaveFile* file;
    std::string kept;  // the old destination's second link, or empty when none was made
    bool existed;      // a file lay at the destination before
  };
  std::vector<TMoved> moved;
  // A signal between two moves would leave a set half old, half new.
  TSignalsHeld held;
  auto putBack = [&] {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      if (!it->kept.empty()) {
        rename(it->kept.c_str(), it->file->target.c_str());
      } else if (!it->existed) {
        unlink(it->file->target.c_str());
      }
    }
  };
  for (TSaveFile* file : files) {
    std::string kept = FreshName(FolderOf(file->target));
    bool existed = true;
    if (link(file->target.c_str(), kept.c_str()) != 0) {
      existed = errno != ENOENT;  // a file system without links cannot keep the old one
      kept.clear();
    }
    try {
      file->Place();
    } catch (EWriteError& failure) {
      if (!kept.empty()) unlink(kept.c_str());
      putBack();
      failure.path = file->destination;
      throw;
    }
    moved.push_back({file, kept, existed});
  }
  for (const TMoved& m : moved)
    if (!m.kept.empty()) unlink(m.kept.c_str());
  for (const TMoved& m : moved) SyncFolder(FolderOf(m.file->target));
}

void RemoveTemporariesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndEnd;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}
