/*
 * Gives a test its own temporary folder that lasts as long as the object owning it, fills it with
 * fixture files and reads files back as raw bytes.
 */
#include "tests/support/scratch.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

TScratchDir::TScratchDir() {
  std::random_device seed;
  fs::path base = fs::temp_directory_path() / ("charmaker-test-" + std::to_string(seed()));
  fs::create_directories(base);
  path = base.string();
}

TScratchDir::~TScratchDir() {
  // With an error code remove_all reports failure instead of throwing; an exception leaving a
  // destructor would end the whole test run.
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

std::string TScratchDir::Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
  fs::path full = fs::path(path) / relative;
  // An ofstream creates the file but not its missing parent folders.
  fs::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return full.string();
}

std::string TScratchDir::Write(const std::string& relative, const std::string& text) const {
  return Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string TScratchDir::MakeDir(const std::string& relative) const {
  fs::path full = fs::path(path) / relative;
  fs::create_directories(full);
  return full.string();
}

TWorkingDir::TWorkingDir(const std::string& folder) : previous(fs::current_path().string()) {
  fs::current_path(folder);
}

TWorkingDir::~TWorkingDir() { fs::current_path(previous); }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty vector, just as an empty file does.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
