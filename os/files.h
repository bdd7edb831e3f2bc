// The file system as the program needs it: a directory test and whole-file reads and writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// True when path names an existing directory (following symbolic links).
bool IsDirectory(const std::string& path);
// True when path names an existing regular file (following symbolic links).
bool IsRegularFile(const std::string& path);

enum class TFileKind { Missing, Regular, Directory, Other };
// What path names (following symbolic links); size gets a regular file's size in bytes.
TFileKind KindOfFile(const std::string& path, uint64_t* size = nullptr);

// The whole content of a regular file, or nothing when it cannot be opened or read
// (missing, a directory, unreadable) or is larger than limit bytes. Paths are passed to the
// system as the same bytes.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path,
                                                  uint64_t limit = uint64_t(1) << 30);

// Opens path for reading when it is a regular file (following symbolic links) and answers
// the descriptor, or -1 for anything else: missing, unreadable, a directory, a device, or a
// named pipe, which is refused without waiting for a writer.
int OpenRegularFile(const std::string& path);
// The same for name within the open folder folder (a path relative to it), so that files read
// one after another all come from that folder even when its path names another one meanwhile.
int OpenRegularFileAt(int folder, const std::string& name);
std::optional<std::vector<uint8_t>> ReadWholeFileAt(int folder, const std::string& name,
                                                    uint64_t limit = uint64_t(1) << 30);

// An open folder, to read its files relative to it (see OpenRegularFileAt).
struct TFolderHandle {
  int fd = -1;  // -1 when path is not a folder that can be opened
  explicit TFolderHandle(const std::string& path);
  ~TFolderHandle();
  TFolderHandle(const TFolderHandle&) = delete;
  TFolderHandle& operator=(const TFolderHandle&) = delete;
  // Whether path still names this folder (and not one that took its place).
  bool StillAt(const std::string& path) const;
};

// Creates (or truncates) path and writes bytes as its whole content. Raises EWriteError
// (errors/errors.h) with the system's reason; a regular file that a failed write
// leaves behind is removed, so that no broken file remains.
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The last component of a path: the text after its last slash, or the whole path when it has
// none. A backslash is an ordinary character of a file name here.
std::string LastPathComponent(const std::string& path);

// Flushes what was written to path (a file, or a folder's entries) down to the disk, so that a
// crash after a rename cannot leave an empty or partial file. File systems that cannot sync a
// folder count as done. Raises EWriteError (errors/errors.h) with the system's reason.
void SyncToDisk(const std::string& path);
