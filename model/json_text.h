// Reading the program's own JSON files (characters, look rules) with nlohmann-json: nesting is
// kept shallow, so that hostile nesting stays away from the parser's stack, and every failure
// becomes one reason that the caller puts into its message with the file's name. For model/'s
// readers only.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Why a file is refused: "it is not JSON text (REASON)", "it is nested deeper than N levels",
// or what the file's reader found wrong with a value.
struct EJsonInvalid {
  std::string reason;
};

// The whole text of the regular file at path, read only when it is at most maxBytes long;
// nothing when no file is there. Raises EJsonInvalid for a folder, for what is not a regular
// file, for a larger file (tooLarge is the reason then, in the reader's own words) and for a
// file that cannot be read.
std::optional<std::string> ReadJsonFile(const std::string& path, uint64_t maxBytes,
                                        const std::string& tooLarge);

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
std::string JsonErrorReason(const nlohmann::json::exception& e);

// Parses bytes, nested at most maxDepth levels, and answers what read makes of the root. Raises
// EJsonInvalid for text that is not JSON (syntax, or a number too large for any type such as
// 1e999), for deeper nesting, and for a JSON exception that read raises; read's own
// EJsonInvalid passes through.
template <typename TRead>
auto ReadJsonText(const std::string& bytes, int maxDepth, TRead&& read) {
  auto limitDepth = [maxDepth](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > maxDepth) {
      throw EJsonInvalid{"it is nested deeper than " + std::to_string(maxDepth) + " levels"};
    }
    return true;
  };
  try {
    return read(nlohmann::json::parse(bytes, limitDepth));
  } catch (const nlohmann::json::exception& e) {
    throw EJsonInvalid{"it is not JSON text (" + JsonErrorReason(e) + ")"};
  }
}
