// Failures raised by the platform layer.
//
// A read past the end of a file is its own kind of failure, distinct from the program's
// message failures (model/errors.h), so that each caller can tell the two apart.
#pragma once

#include <stdexcept>
#include <string>

// A stream ended before everything that was asked of it could be read. With the file's path
// the text is "Error reading from stream", a newline and the path, so that the user learns
// which of several files is short.
struct EReadError : std::runtime_error {
  EReadError() : std::runtime_error("Error reading from stream") {}
  explicit EReadError(const std::string& path)
      : std::runtime_error("Error reading from stream\n" + path) {}
};
