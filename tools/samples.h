// The shipped sample content: three image sets and the animations, as files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TSampleFile {
  std::string path;  // relative to the data folder, "/"-separated
  std::vector<uint8_t> bytes;
};

// Every sample file, in a fixed order.
std::vector<TSampleFile> SampleFiles();

// Writes every sample file under folder, creating folders on the way. Raises
// std::runtime_error naming the file that could not be written.
void WriteSampleFiles(const std::string& folder);
