// Character files: opening and saving the whole look (image set, cells and tints, animation
// list, zoom, export options). Handlers change state, never draw.
#pragma once

#include <string>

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
