// Between character files and documents: loading what a file names, and the file a document
// would be saved as.
#pragma once

#include <string>
#include <vector>

#include "model/anim_versions.h"
#include "model/character_file.h"
#include "model/document.h"

// Loads character (read from path, which messages name) into a new document: its image set
// and every animation, all or nothing. Parts that the set does not have go to dropped and are
// left out; the other parts of the set start at cell 0, untinted. The document's path is
// left empty for the caller. Raises EMessage "Could not open character '<path>': <reason>"
// on any failure. The animations get the versions their files hold (model/anim_versions.h).
TDocument LoadCharacterDocument(const TCharacterFile& character, const std::string& path,
                                std::vector<std::string>& dropped,
                                const TAnimVersions& versions = {});

// The character a new window starts with: the image set imagesets/default and the
// animation animations/default, every part at cell 0, untinted. Raises the loaders' own
// failures (EMessage, EReadError), which name "default".
TDocument StartupDocument(const TAnimVersions& versions = {});

// doc as a character file: the image set's folder, every part of the set with its look, the
// animations by the files they were loaded from, the zoom and the export options.
TCharacterFile CharacterFileOf(const TDocument& doc);
