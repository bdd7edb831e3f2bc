/*
 * Wraps POSIX calls on files and folders. Reads by path go through the At variants with AT_FDCWD
 * and end in OpenRegularFileAt, which checks the opened descriptor rather than the path, so the
 * file tested is the file read. Failed reads answer nothing or -1, while writing and syncing throw
 * EWriteError with the errno text. A TFolderHandle keeps one folder open, and its fd can serve as
 * the folder of the At calls.
 */
#include "os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "errors/errors.h"

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TFileKind KindOfFile(const std::string& path, uint64_t* size) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return TFileKind::Missing;
  if (S_ISDIR(info.st_mode)) return TFileKind::Directory;
  if (!S_ISREG(info.st_mode)) return TFileKind::Other;
  // Left untouched for every other kind, so a caller must look at the answer first.
  if (size) *size = uint64_t(info.st_size);
  return TFileKind::Regular;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int OpenRegularFile(const std::string& path) {
  return OpenRegularFileAt(AT_FDCWD, path);
}

int OpenRegularFileAt(int folder, const std::string& name) {
  // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
  int fd = openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  // O_NONBLOCK was needed only for the open; later reads get ordinary blocking behaviour.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t limit) {
  return ReadWholeFileAt(AT_FDCWD, path, limit);
}

std::optional<std::vector<uint8_t>> ReadWholeFileAt(int folder, const std::string& name,
                                                    uint64_t limit) {
  int fd = OpenRegularFileAt(folder, name);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // Refuses before memory is reserved; a file of exactly limit bytes still passes.
  if (fstat(fd, &info) != 0 || uint64_t(info.st_size) > limit) {
    close(fd);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(size_t(info.st_size));
  uint8_t chunk[65536];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0) {
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    if (bytes.size() + size_t(got) > limit) {  // the file grew while we read it
      close(fd);
      return std::nullopt;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  close(fd);
  return bytes;
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw EWriteError(std::strerror(errno));
  int failure = 0;
  // write may take only part: of 100 bytes with 60 taken, the next call starts at 60 with 40 left.
  // Empty bytes skip the loop and leave an empty file.
  for (size_t done = 0; done < bytes.size() && !failure;) {
    ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0)
      failure = wrote < 0 ? errno : ENOSPC;
    else
      done += size_t(wrote);
  }
  // close can report a delayed write error; an earlier failure keeps its own reason.
  if (close(fd) != 0 && !failure) failure = errno;
  if (failure) {
    // Only a regular file is ours to remove: a device (/dev/full) stays.
    if (IsRegularFile(path)) unlink(path.c_str());
    throw EWriteError(std::strerror(failure));
  }
}

std::string LastPathComponent(const std::string& path) {
  size_t cut = path.rfind('/');
  // "a/b" gives "b", and "a/" gives an empty string.
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

void SyncToDisk(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EWriteError(std::strerror(errno));
  bool failed = fsync(fd) != 0 && errno != EINVAL && errno != EROFS;
  // Saved before close, which may overwrite errno.
  int reason = errno;
  close(fd);
  if (failed) throw EWriteError(std::strerror(reason));
}

TFolderHandle::TFolderHandle(const std::string& path)
    : fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

TFolderHandle::~TFolderHandle() {
  if (fd >= 0) close(fd);
}

bool TFolderHandle::StillAt(const std::string& path) const {
  struct stat here {
  }, there{};
  // Inode numbers repeat across file systems, so the device must match too.
  return fd >= 0 && fstat(fd, &here) == 0 && stat(path.c_str(), &there) == 0 &&
         here.st_dev == there.st_dev && here.st_ino == there.st_ino;
}
