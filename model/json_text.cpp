/*
 * Loads a JSON file's text after checking its kind and size, and shortens the parser's messages
 * for the user.
 */
#include "model/json_text.h"

#include "os/files.h"

std::optional<std::string> ReadJsonFile(const std::string& path, uint64_t maxBytes,
                                        const std::string& tooLarge) {
  uint64_t size = 0;
  switch (KindOfFile(path, &size)) {
    case TFileKind::Missing:
      return std::nullopt;
    case TFileKind::Directory:
      throw EJsonInvalid{"it is a folder, not a file"};
    case TFileKind::Other:
      throw EJsonInvalid{"it is not a regular file"};
    case TFileKind::Regular:
      break;
  }
  if (size > maxBytes) throw EJsonInvalid{tooLarge};
  // The limit is given again because the file can change after the size was taken. A file gone by
  // now counts as unreadable, not as missing.
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path, maxBytes);
  if (!bytes) throw EJsonInvalid{"the file cannot be read"};
  return std::string(bytes->begin(), bytes->end());
}

std::string JsonErrorReason(const nlohmann::json::exception& e) {
  std::string text = e.what();
  // The first "] " ends the tag, so later brackets in the message stay.
  size_t cut = text.find("] ");
  return cut == std::string::npos ? text : text.substr(cut + 2);
}
