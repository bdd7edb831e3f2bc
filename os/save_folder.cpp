#include "os/save_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "errors/errors.h"
#include "os/files.h"
#include "os/save_file.h"

namespace fs = std::filesystem;

namespace {
const char kMarker[] = ".charmaker-";

void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

// ".NAME.charmaker-XXXXXX", or the same with ".old" (an old folder stepping aside).
bool IsTemporaryFolderName(const std::string& name) {
  std::string rest = name;
  if (rest.size() > 4 && rest.compare(rest.size() - 4, 4, ".old") == 0)
    rest.resize(rest.size() - 4);
  const size_t marker = rest.rfind(kMarker);
  if (rest.size() < 2 || rest[0] != '.' || marker == std::string::npos || marker < 1 ||
      rest.size() - marker - (sizeof kMarker - 1) != 6)
    return false;
  for (size_t i = marker + sizeof kMarker - 1; i < rest.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(rest[i]))) return false;
  return true;
}
}  // namespace

void RemoveStaleTemporaryFolders(const std::string& folder, int64_t staleseconds) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const int64_t now = int64_t(std::time(nullptr));
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryFolderName(name)) continue;
    struct stat info {};
    if (fstatat(dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(info.st_mode) || now - int64_t(info.st_mtime) < staleseconds)
      continue;
    // A writer holds its folder locked while it fills it; a writer that ended left no lock.
    int fd = openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) RemoveQuietly(folder + "/" + name);
    close(fd);
  }
  closedir(dir);
}

TSaveFolder::TSaveFolder(const std::string& destinationPath) : destination(destinationPath) {
  fs::path target(destination);
  std::string parent = target.parent_path().empty() ? "." : target.parent_path().string();
  struct stat info {};
  if (stat(parent.c_str(), &info) != 0) throw EWriteError(std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) throw EWriteError(std::strerror(ENOTDIR));
  if (lstat(destination.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) throw EWriteError(std::strerror(ENOTDIR));
    // As a read-only file is kept: and the old folder's files could not be removed after the
    // swap, which would leave it behind under a temporary name.
    if (access(destination.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0)
      throw EWriteError(std::strerror(EACCES));
  }
  RemoveStaleTemporaryFolders(parent);
  std::string pattern = parent + "/." + target.filename().string() + kMarker + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  {
    TSignalsHeld held;  // registered before any handler could miss it
    if (!mkdtemp(name.data())) throw EWriteError(std::strerror(errno));
    temp = name.data();
    slots.push_back(RegisterTemporary(temp, true));
  }
  lock = open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock >= 0) flock(lock, LOCK_EX | LOCK_NB);
  // mkdtemp makes the folder private; give it the permissions a new folder would get.
  mode_t mask = umask(0);
  umask(mask);
  chmod(temp.c_str(), 0777 & ~mask);
}

TSaveFolder::~TSaveFolder() {
  if (!committed && !temp.empty()) RemoveQuietly(temp);
  for (int slot : slots) ForgetTemporary(slot);
  if (lock >= 0) close(lock);
}

void TSaveFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    throw EWriteError(std::strerror(EINVAL));
  {
    TSignalsHeld held;
    slots.push_back(RegisterTemporary(temp + "/" + name, false));
  }
  WriteWholeFile(temp + "/" + name, bytes);
  written.push_back(name);
}

void TSaveFolder::Commit() {
  for (const std::string& name : written) SyncToDisk(temp + "/" + name);
  SyncToDisk(temp);
  struct stat info {};
  {
    TSignalsHeld held;  // a signal between two renames would leave no set in place
    if (lstat(destination.c_str(), &info) != 0) {
      if (rename(temp.c_str(), destination.c_str()) != 0) throw EWriteError(std::strerror(errno));
    } else if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, destination.c_str(), RENAME_EXCHANGE) !=
               0) {
      // The old folder and the new swap places in one step, so that no moment is without a set;
      // a file system that cannot swap: the old folder steps aside first, and comes back when
      // the new one cannot take its place.
      if (errno != EINVAL && errno != ENOSYS) throw EWriteError(std::strerror(errno));
      std::string aside = temp + ".old";
      if (rename(destination.c_str(), aside.c_str()) != 0) throw EWriteError(std::strerror(errno));
      if (rename(temp.c_str(), destination.c_str()) != 0) {
        int reason = errno;
        rename(aside.c_str(), destination.c_str());
        throw EWriteError(std::strerror(reason));
      }
      RemoveQuietly(aside);
    }
    committed = true;
  }
  RemoveQuietly(temp);  // the old folder, after a swap
  try {
    fs::path parent = fs::path(destination).parent_path();
    SyncToDisk(parent.empty() ? "." : parent.string());
  } catch (const EWriteError&) {
  }
}
