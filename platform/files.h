// The file system as the program needs it: a directory test and whole-file reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// True when path names an existing directory (following symbolic links).
bool IsDirectory(const std::string& path);

// The whole content of a regular file, or nothing when it cannot be opened or read
// (missing, a directory, unreadable) or is larger than limit bytes. Paths are passed to the
// system as the same bytes.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path,
                                                  uint64_t limit = uint64_t(1) << 30);

// The last component of a path: the text after its last slash or backslash, or the
// whole path when it has neither.
std::string LastPathComponent(const std::string& path);
