// Which content of an animation each animation file holds, so that the list can mark the
// animations whose edits are not written yet: exactly, and with one lookup per animation.
//
// Listed animations are never changed; an edit lists a copy with a new version (TAnim's
// version). A file holds version 0 (what it held when the program started) until the program
// writes it; then it holds the version written. Loading a file gives the animation the version
// the file holds, so a file loaded again after a save is not taken for unsaved. Changes made
// to the files by other programs are not seen. The window's editor keeps one record of these;
// the command-line programs, which write no animations, need none.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "model/records.h"

struct TAnimVersions {
  uint64_t last = 0;                        // the version handed out last
  std::map<std::string, uint64_t> written;  // path -> version written there
};

// A version no animation had before (never 0).
uint64_t NewAnimVersion(TAnimVersions& versions);
// The version of the content last written to path by this program; 0 when it wrote none.
// Paths are compared as given.
uint64_t WrittenAnimVersion(const TAnimVersions& versions, const std::string& path);
// Notes that path now holds the content of the given version.
void SetWrittenAnimVersion(TAnimVersions& versions, const std::string& path, uint64_t version);
// Whether anim has content its own file does not hold: it has no file yet and was made or
// edited here (version not 0), or its file holds another version.
bool AnimUnsaved(const TAnimVersions& versions, const TAnim& anim);
