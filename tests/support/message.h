// The text of the message failure an action raises, for tests that compare it whole.
#pragma once

#include <functional>
#include <string>

#include "errors/errors.h"

// action's EMessage text, or "(no message)" when it raises none.
inline std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EMessage& e) {
    return e.what();
  }
  return "(no message)";
}
