// The program's own failure: a message meant for the user, carried as the exact text.
// The stream read failure is the platform's own type (platform/errors.h).
#pragma once

#include <stdexcept>
#include <string>

#include "platform/errors.h"

struct EMessage : std::runtime_error {
  explicit EMessage(const std::string& text) : std::runtime_error(text) {}
};
