// Failures raised by the platform layer.
//
// A read past the end of a file is its own kind of failure, distinct from the program's
// message failures (model/errors.h), so that each caller can tell the two apart.
#pragma once

#include <stdexcept>
#include <string>

// A stream ended before everything that was asked of it could be read. The text names the
// file on a line of its own, so that the user knows which of several files is broken.
struct EReadError : std::runtime_error {
  explicit EReadError(const std::string& path)
      : std::runtime_error("Error reading from stream\n" + path) {}
};

// A layered drawing could not be read; the text is the reason, such as "not an OpenRaster
// file (no stack.xml)". The caller adds the file name.
struct EDrawingError : std::runtime_error {
  explicit EDrawingError(const std::string& reason) : std::runtime_error(reason) {}
};
