#include "platform/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/png_writer.h"

namespace {
std::string FolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}
// Flushes what was written to path (a file or a folder) down to the disk, so that a crash
// or power cut after the rename cannot leave an empty or partial file in its place.
void Sync(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EWriteError(std::strerror(errno));
  // Some file systems cannot sync a folder; the file's own sync is what matters most.
  bool failed = fsync(fd) != 0 && errno != EINVAL && errno != EROFS;
  int reason = errno;
  close(fd);
  if (failed) throw EWriteError(std::strerror(reason));
}
}  // namespace

TSaveFile::TSaveFile(const std::string& destinationPath) : destination(destinationPath) {
  std::string folder = FolderOf(destination);
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) throw EWriteError(std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) throw EWriteError(std::strerror(ENOTDIR));
  // A destination that exists but is not a regular file (a folder, a device) is refused:
  // renaming over it would replace the node itself.
  if (stat(destination.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    throw EWriteError(std::strerror(S_ISDIR(info.st_mode) ? EISDIR : EINVAL));
  }
  std::string pattern = folder + "/.charmaker-export-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) throw EWriteError(std::strerror(errno));
  // mkstemp makes the file private; give it the permissions a newly created file would get.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  temp = name.data();
}

TSaveFile::~TSaveFile() {
  if (!committed && !temp.empty()) unlink(temp.c_str());
}

void TSaveFile::Commit() {
  Sync(temp);
  if (rename(temp.c_str(), destination.c_str()) != 0) throw EWriteError(std::strerror(errno));
  committed = true;
  // The rename itself lives in the folder. The file is in place by now, so a folder that
  // cannot be synced does not make the save a failure.
  try {
    Sync(FolderOf(destination));
  } catch (const EWriteError&) {
  }
}

void TSaveFile::WriteAll(const std::string& bytes) {
  int fd = open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) throw EWriteError(std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      int reason = wrote < 0 ? errno : ENOSPC;
      close(fd);
      throw EWriteError(std::strerror(reason));
    }
    done += size_t(wrote);
  }
  if (close(fd) != 0) throw EWriteError(std::strerror(errno));
}

void CommitTogether(const std::vector<TSaveFile*>& files) {
  struct TMoved {
    TSaveFile* file;
    std::string kept;  // the old destination's second link, or empty when none was made
    bool existed;      // a file lay at the destination before
  };
  std::vector<TMoved> moved;
  auto putBack = [&] {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      if (!it->kept.empty()) {
        rename(it->kept.c_str(), it->file->destination.c_str());
      } else if (!it->existed) {
        unlink(it->file->destination.c_str());
      }
    }
  };
  for (TSaveFile* file : files) {
    // The temporary name is unique in the folder, so the same name with a suffix is free.
    std::string kept = file->temp + ".old";
    bool existed = true;
    if (link(file->destination.c_str(), kept.c_str()) != 0) {
      existed = errno != ENOENT;  // a file system without links cannot keep the old one
      kept.clear();
    }
    try {
      file->Commit();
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
}
