/*
 * Builds a document from a character file or from the default set and animation, and turns a
 * document back into a character file. Loading starts from DefaultLook for the whole set and lays
 * the file's parts over it, so parts the file leaves out keep the default.
 */
#include "model/character_load.h"

#include <exception>

#include "errors/errors.h"
#include "model/anim_file.h"
#include "model/imageset.h"
#include "model/text.h"
#include "os/files.h"

TDocument LoadCharacterDocument(const TCharacterFile& character, const std::string& path,
                                std::vector<std::string>& dropped, const TAnimVersions& versions) {
  TDocument doc;
  // Gathers the parts the set lacks and is moved into dropped only at the end, so a load that
  // throws leaves the caller's list as it was.
  std::vector<std::string> left;
  try {
    doc.imageset = LoadImageSetFolder(character.imageset, LastPathComponent(character.imageset));
    doc.look = DefaultLook(doc.imageset);
    for (const auto& [part, choice] : character.parts) {
      if (!doc.imageset.strips.count(part)) {
        left.push_back(part);
        continue;
      }
      int32_t cells = CellCount(doc.imageset, part);
      // Only the loaded strip tells how many cells there are: with 4 cells, cell 3 passes and cell
      // 4 is refused.
      if (choice.cell >= cells) {
        throw EMessage("part '" + NameToUtf8(TPartName(part)) + "' shows cell " +
                       IntToText(choice.cell) + ", but its strip has cells 0 to " +
                       IntToText(cells - 1));
      }
      doc.look[part] = choice;
    }
    for (const std::string& file : character.animations) {
      doc.animations.push_back(LoadAnimFile(file, LastPathComponent(file), versions));
    }
  } catch (const std::exception& failure) {
    // The loaders' own texts (missing set, broken strip, short animation) say what failed.
    throw EMessage("Could not open character '" + path + "': " + failure.what());
  }
  doc.zoom = character.zoom;
  doc.options = character.options;
  dropped = std::move(left);
  return doc;
}

TDocument StartupDocument(const TAnimVersions& versions) {
  TDocument doc;
  doc.imageset = LoadImageSet("default");
  doc.look = DefaultLook(doc.imageset);
  doc.animations.push_back(LoadAnim("default", versions));
  return doc;
}

TCharacterFile CharacterFileOf(const TDocument& doc) {
  TCharacterFile character;
  character.imageset = doc.imageset.folder;
  // Goes by the set's strips, not by the look, so a look entry for a part outside the set is not
  // saved.
  for (const auto& [part, strip] : doc.imageset.strips) {
    character.parts[part] = PartLookOf(doc.look, part);
  }
  for (const auto& anim : doc.animations) {
    // An animation read by name alone lives in animations/.
    character.animations.push_back(anim->path.empty() ? "animations/" + anim->name : anim->path);
  }
  character.zoom = doc.zoom;
  character.options = doc.options;
  return character;
}
