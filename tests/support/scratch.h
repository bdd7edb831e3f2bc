// A scratch folder per test, removed afterwards, plus helpers to write fixture files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TScratchDir {
  std::string path;  // absolute, no trailing slash
  TScratchDir();
  ~TScratchDir();
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;
  // Writes bytes to path + "/" + relative, creating folders on the way; returns the full path.
  std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
  std::string Write(const std::string& relative, const std::string& text) const;
  std::string MakeDir(const std::string& relative) const;
};

// Runs the test body with the working directory changed to folder, restoring it afterwards.
struct TWorkingDir {
  std::string previous;
  explicit TWorkingDir(const std::string& folder);
  ~TWorkingDir();
};

std::vector<uint8_t> ReadBytes(const std::string& path);
