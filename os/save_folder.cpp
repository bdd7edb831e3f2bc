#include "os/save_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "errors/errors.h"
#include "os/files.h"

namespace fs = std::filesystem;

namespace {
void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}
}  // namespace

TSaveFolder::TSaveFolder(const std::string& destinationPath) : destination(destinationPath) {
  fs::path target(destination);
  std::string parent = target.parent_path().empty() ? "." : target.parent_path().string();
  struct stat info {};
  if (stat(parent.c_str(), &info) != 0) throw EWriteError(std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) throw EWriteError(std::strerror(ENOTDIR));
  if (lstat(destination.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
    throw EWriteError(std::strerror(ENOTDIR));
  std::string pattern = parent + "/." + target.filename().string() + ".charmaker-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) throw EWriteError(std::strerror(errno));
  temp = name.data();
  // mkdtemp makes the folder private; give it the permissions a new folder would get.
  mode_t mask = umask(0);
  umask(mask);
  chmod(temp.c_str(), 0777 & ~mask);
}

TSaveFolder::~TSaveFolder() {
  if (!committed && !temp.empty()) RemoveQuietly(temp);
}

void TSaveFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    throw EWriteError(std::strerror(EINVAL));
  WriteWholeFile(temp + "/" + name, bytes);
  written.push_back(name);
}

void TSaveFolder::Commit() {
  for (const std::string& name : written) SyncToDisk(temp + "/" + name);
  SyncToDisk(temp);
  struct stat info {};
  if (lstat(destination.c_str(), &info) != 0) {
    if (rename(temp.c_str(), destination.c_str()) != 0) throw EWriteError(std::strerror(errno));
  } else {
    // The old folder and the new swap places in one step, so that no moment is without a set.
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, destination.c_str(), RENAME_EXCHANGE) == 0) {
      RemoveQuietly(temp);  // now the old folder
    } else if (errno == EINVAL || errno == ENOSYS) {
      // A file system that cannot swap: the old folder steps aside first, and comes back when
      // the new one cannot take its place.
      std::string aside = temp + ".old";
      if (rename(destination.c_str(), aside.c_str()) != 0) throw EWriteError(std::strerror(errno));
      if (rename(temp.c_str(), destination.c_str()) != 0) {
        int reason = errno;
        rename(aside.c_str(), destination.c_str());
        throw EWriteError(std::strerror(reason));
      }
      RemoveQuietly(aside);
    } else {
      throw EWriteError(std::strerror(errno));
    }
  }
  committed = true;
  try {
    fs::path parent = fs::path(destination).parent_path();
    SyncToDisk(parent.empty() ? "." : parent.string());
  } catch (const EWriteError&) {
  }
}
