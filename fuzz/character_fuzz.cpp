// The character-file reader on arbitrary bytes: it either gives a record within the format's
// ranges, which writes back and reads again to the same record, or raises its message.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "errors/errors.h"
#include "model/character_file.h"

namespace {
// Paths come back in their shortest form relative to the file; what they name is the same.
std::string Normal(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return std::filesystem::path(path).lexically_normal().generic_string();
}

bool SameCharacter(TCharacterFile a, TCharacterFile b) {
  for (TCharacterFile* c : {&a, &b}) {
    c->imageset = Normal(c->imageset);
    for (std::string& animation : c->animations) animation = Normal(animation);
  }
  return a == b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  TCharacterFile character;
  try {
    character = ParseCharacterFile(bytes, "/fuzz/x.character");
  } catch (const EMessage&) {
    return 0;
  }
  if (character.zoom < 1 || character.zoom > 255 || character.animations.empty()) std::abort();
  for (const auto& [name, part] : character.parts) {
    if (part.cell < 0) std::abort();
  }
  std::string text;
  try {
    text = FormatCharacterFile(character, "/fuzz/x.character");
  } catch (const EMessage&) {
    return 0;  // a path that is not UTF-8 text cannot be written
  }
  if (!SameCharacter(ParseCharacterFile(text, "/fuzz/x.character"), character)) std::abort();
  return 0;
}
