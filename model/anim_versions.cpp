#include "model/anim_versions.h"

#include <map>

namespace {
uint64_t lastVersion = 0;
std::map<std::string, uint64_t> written;  // path -> version written there
}  // namespace

uint64_t NewAnimVersion() {
  return ++lastVersion;
}

uint64_t WrittenAnimVersion(const std::string& path) {
  auto it = written.find(path);
  return it == written.end() ? 0 : it->second;
}

void SetWrittenAnimVersion(const std::string& path, uint64_t version) {
  written[path] = version;
}

bool AnimUnsaved(const TAnim& anim) {
  if (anim.path.empty()) return anim.version != 0;
  return WrittenAnimVersion(anim.path) != anim.version;
}

void ForgetWrittenAnims() {
  written.clear();
}
