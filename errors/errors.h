// The program's failures, in a room of their own so that every other room can raise and
// catch them without including the code that raises them.
//
// EMessage is the program's own failure: a message meant for the user, carried as the exact
// text. The others carry what went wrong underneath, so that each caller can tell them apart
// and add what the user needs (the file, the action).
#pragma once

#include <stdexcept>
#include <string>

struct EMessage : std::runtime_error {
  explicit EMessage(const std::string& text) : std::runtime_error(text) {}
};

// A stream ended before everything that was asked of it could be read. The text names the
// file on a line of its own, so that the user knows which of several files is broken.
struct EReadError : std::runtime_error {
  explicit EReadError(const std::string& path)
      : std::runtime_error("Error reading from stream\n" + path) {}
};

// Writing a file failed; the text is the system's reason ("No space left on device").
struct EWriteError : std::runtime_error {
  explicit EWriteError(const std::string& reason) : std::runtime_error(reason) {}
  std::string path;  // the file concerned, where the raiser knows better than its caller
};

// A layered drawing could not be read; the text is the reason, such as "not an OpenRaster
// file (no stack.xml)". The caller adds the file name.
struct EDrawingError : std::runtime_error {
  explicit EDrawingError(const std::string& reason) : std::runtime_error(reason) {}
};
