#include "platform/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/png_writer.h"

namespace {
std::string FolderOf(const std::string& path) {
  size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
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
  if (rename(temp.c_str(), destination.c_str()) != 0) throw EWriteError(std::strerror(errno));
  committed = true;
}
