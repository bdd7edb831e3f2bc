/*
 * Builds a CLI11 option check; it captures the bounds and range text by copy because it runs after
 * WholeNumber returns, and an empty answer accepts.
 */
#include "cli/cli_numbers.h"

#include <string>

#include "model/text.h"

CLI::Validator WholeNumber(int32_t lowest, int32_t highest) {
  const std::string range = std::to_string(lowest) + " to " + std::to_string(highest);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        if (ParseWholeNumber(text, lowest, highest)) return "";
        return "must be a whole number from " + range + ", not '" + text + "'";
      },
      "", "WholeNumber");
}
