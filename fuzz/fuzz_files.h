// A private scratch folder for one fuzzing process, for the loaders that read files by path.
// Each input is written over the same few files, so the folder stays small however long the
// run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

struct TFuzzFolder {
  std::filesystem::path path;

  TFuzzFolder() {
    std::random_device random;
    path = std::filesystem::temp_directory_path() /
           ("charmaker-fuzz-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path);
  }
  ~TFuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TFuzzFolder(const TFuzzFolder&) = delete;
  TFuzzFolder& operator=(const TFuzzFolder&) = delete;

  // Writes size bytes to the folder's file relative; returns its full path.
  std::string Write(const std::string& relative, const uint8_t* data, size_t size) const {
    std::filesystem::path file = path / relative;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return file.string();
  }

  void Remove(const std::string& relative) const {
    std::error_code ignored;
    std::filesystem::remove(path / relative, ignored);
  }
};
