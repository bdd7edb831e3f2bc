// Character files: opening and saving the whole look (image set, cells and tints, animation
// list, zoom, export options). Handlers change state, never draw.
#pragma once

#include <string>
#include <vector>

#include "model/character_file.h"

// True when the current character may be replaced: it has no unsaved changes, or the user
// agrees to lose them when asked (as the exit procedure asks).
bool MayReplaceCharacter();
// File > Open Character...: asks first when the character has unsaved changes (as the exit
// procedure asks), then for a .character file, and opens it with OpenCharacterPath.
void OpenCharacterCommand();
// Opens the character file at path, all or nothing: on any failure a serious box names the
// file and the reason and nothing changes. Does not ask about unsaved changes (callers do).
// Returns whether it opened.
bool OpenCharacterPath(const std::string& path);
// File > Save Character: saves to CharacterPath, or asks for a path as Save As when the
// character has none yet.
void SaveCharacterCommand();
// File > Save Character As...: asks for a path and saves there.
void SaveCharacterAsCommand();

// The whole look of the program as a character file: the image set's folder, every part of
// the set with its cell and tint, the animations of AnimList by the files they were loaded
// from, Zoom and ExportOptions.
TCharacterFile CurrentCharacterFile();
// Loads character (read from path, which messages name) all or nothing: the image set and
// every animation into new records, swapped in with the look, the list, Zoom and
// ExportOptions only when everything has loaded; the controls are refilled. Parts that the
// set does not have go to dropped and are left out. Raises EMessage
// "Could not open character '<path>': <reason>" and changes nothing on any failure. Leaves
// Saved and CharacterPath to the caller.
void LoadCharacter(const TCharacterFile& character, const std::string& path,
                   std::vector<std::string>& dropped);
