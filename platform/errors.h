// Failures raised by the platform layer.
//
// A read past the end of a file is its own kind of failure, distinct from the program's
// message failures (model/errors.h), so that each caller can tell the two apart.
#pragma once

#include <stdexcept>

// A stream ended before everything that was asked of it could be read.
struct EReadError : std::runtime_error {
  EReadError() : std::runtime_error("Error reading from stream") {}
};
