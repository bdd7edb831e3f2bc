/*
 * Sorts a dropped path by what it is and hands it to the matching command, each test returning
 * before the next. Folders are tested before file endings, so a folder named hero.ora is still
 * treated as an image set. A file matching no ending falls through to be added as an animation.
 */
#include "commands/drop.h"

#include <algorithm>
#include <cctype>

#include "commands/animations.h"
#include "commands/character.h"
#include "commands/drawings.h"
#include "commands/imagesets.h"
#include "model/dialogs.h"
#include "os/files.h"

namespace {
bool EndsWith(const std::string& path, const std::string& extension) {
  if (path.size() < extension.size()) return false;
  return std::equal(
      extension.begin(), extension.end(), path.end() - ptrdiff_t(extension.size()),
      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// A folder dropped with a separator at its end still has its own name.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}
}  // namespace

void DropCommand(TContext& context, int32_t count, const std::string& path) {
  if (count > 1) {
    context.dialogs.status("Drop one file or folder at a time.");
    return;
  }
  if (count < 1 || path.empty()) {
    context.dialogs.status("Only files and folders on this computer can be dropped.");
    return;
  }
  std::string target = WithoutTrailingSlash(path);
  if (IsDirectory(target)) {
    if (!IsRegularFile(target + "/setinfo")) {
      context.dialogs.status(LastPathComponent(target) +
                             " is not an image set: it has no setinfo.");
      return;
    }
    ChangeImageSetPath(context, target);
    return;
  }
  if (EndsWith(target, ".ora")) {
    NewImageSetFromDrawing(context, target);
    return;
  }
  if (EndsWith(target, ".character")) {
    // Asked before anything is opened, so a refusal leaves the current character in place.
    if (!MayReplaceCharacter(context)) return;
    OpenCharacterPath(context, target);
    return;
  }
  AddAnimPath(context, target);
}
