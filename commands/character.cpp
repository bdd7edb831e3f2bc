#include "commands/character.h"

void OpenCharacterCommand() {}

bool OpenCharacterPath(const std::string&) {
  return false;
}

void SaveCharacterCommand() {}

void SaveCharacterAsCommand() {}
