/*
 * Keeps a counter and a map from path to version; a path missing from the map reads as 0, so an
 * animation of version 0 with a path compares as saved.
 */
#include "model/anim_versions.h"

uint64_t NewAnimVersion(TAnimVersions& versions) {
  return ++versions.last;
}

uint64_t WrittenAnimVersion(const TAnimVersions& versions, const std::string& path) {
  auto it = versions.written.find(path);
  return it == versions.written.end() ? 0 : it->second;
}

void SetWrittenAnimVersion(TAnimVersions& versions, const std::string& path, uint64_t version) {
  versions.written[path] = version;
}

bool AnimUnsaved(const TAnimVersions& versions, const TAnim& anim) {
  if (anim.path.empty()) return anim.version != 0;
  return WrittenAnimVersion(versions, anim.path) != anim.version;
}
