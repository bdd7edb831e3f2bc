#include "commands/character.h"

#include <exception>

#include "commands/appearance.h"
#include "commands/history.h"
#include "commands/imagesets.h"
#include "model/anim_file.h"
#include "model/controls.h"
#include "model/errors.h"
#include "model/imageset.h"
#include "model/state.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace {
const char* const kFilterName = "Character Files";
const char* const kExtension = "character";

// Everything an opened character brings, loaded aside from the program's state.
struct TLoadedCharacter {
  int32_t setSize = 0;
  TImageMap images;
  TTextMap counts;
  std::vector<std::shared_ptr<TAnim>> anims;
};

TLoadedCharacter LoadAside(const TCharacterFile& character, const std::string& path,
                           std::vector<std::string>& dropped) {
  TLoadedCharacter loaded;
  try {
    LoadImageSetFolder(character.imageset, LastPathComponent(character.imageset), loaded.setSize,
                       loaded.images, loaded.counts);
    for (const auto& [part, choice] : character.parts) {
      if (!loaded.counts.count(part)) {
        dropped.push_back(part);
        continue;
      }
      int32_t cells = IntAt(loaded.counts, part);
      if (choice.cell >= cells) {
        throw EMessage("part '" + part + "' shows cell " + IntToText(choice.cell) +
                       ", but its strip has cells 0 to " + IntToText(cells - 1));
      }
    }
    for (const std::string& file : character.animations) {
      loaded.anims.push_back(LoadAnimFile(file, LastPathComponent(file)));
    }
  } catch (const std::exception& failure) {
    // The loaders' own texts (missing set, broken strip, short animation) say what failed.
    throw EMessage("Could not open character '" + path + "': " + failure.what());
  }
  return loaded;
}

void SwapIn(TLoadedCharacter& loaded, const TCharacterFile& character) {
  PartImages.swap(loaded.images);
  PartCellCounts.swap(loaded.counts);
  auto look = std::make_shared<TCharacter>();  // every part of the new set, untinted
  for (const auto& [part, choice] : character.parts) {
    if (!PartImages.count(part)) continue;
    look->bodypart[part] = IntToText(choice.cell);
    look->bodypartr[part] = IntToText(choice.red);
    look->bodypartg[part] = IntToText(choice.green);
    look->bodypartb[part] = IntToText(choice.blue);
  }
  Character = std::move(look);
  SetSize = loaded.setSize;
  ImageSetPath = character.imageset;

  AnimList.items.clear();
  for (const auto& anim : loaded.anims) AnimList.items.push_back({anim->name, anim});
  AnimList.selected = -1;
  CurrentAnim = loaded.anims.front();
  CurrentFrame = CurrentAnim->framelist.empty() ? nullptr : CurrentAnim->framelist.front();
  Zoom = uint8_t(character.zoom);
  ExportOptions = character.options;

  ShowPartsOfSet(0);
  RequestCanvasRedraw();
}

void SaveTo(const std::string& path) {
  try {
    WriteCharacterFile(CurrentCharacterFile(), path);
  } catch (const EMessage& failure) {
    Dialogs.notify(failure.what(), true);
    return;
  }
  CharacterPath = path;
  MarkSaved();
  Dialogs.status("Saved " + path);
}

uint8_t Channel(const TTextMap& map, const std::string& part) {
  int32_t value = IntAt(map, part);
  return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
}
}  // namespace

TCharacterFile CurrentCharacterFile() {
  TCharacterFile character;
  character.imageset = ImageSetPath;
  for (const auto& [part, strip] : PartImages) {
    TCharacterPart& choice = character.parts[part];
    if (!Character) continue;
    int32_t cell = IntAt(Character->bodypart, part);
    choice.cell = cell < 0 ? 0 : cell;
    choice.red = Channel(Character->bodypartr, part);
    choice.green = Channel(Character->bodypartg, part);
    choice.blue = Channel(Character->bodypartb, part);
  }
  for (const TAnimListItem& item : AnimList.items) {
    // Start-up's animation is read as animations/<name>; anything else knows its file.
    character.animations.push_back(
        item.anim && !item.anim->path.empty() ? item.anim->path : "animations/" + item.text);
  }
  character.zoom = Zoom;
  character.options = ExportOptions;
  return character;
}

void LoadCharacter(const TCharacterFile& character, const std::string& path,
                   std::vector<std::string>& dropped) {
  std::vector<std::string> left;
  TLoadedCharacter loaded = LoadAside(character, path, left);
  SwapIn(loaded, character);
  dropped = std::move(left);
}

bool MayReplaceCharacter() {
  return Saved || Dialogs.confirm("Character has not been saved. Open another character?", true);
}

void OpenCharacterCommand() {
  if (!MayReplaceCharacter()) return;
  std::string path =
      Dialogs.openTypedFile("Open Character...", "characters/", kFilterName, kExtension);
  if (path.empty()) return;
  OpenCharacterPath(path);
}

bool OpenCharacterPath(const std::string& path) {
  std::vector<std::string> dropped;
  try {
    TCharacterFile character = ReadCharacterFile(path);
    TLoadedCharacter loaded = LoadAside(character, path, dropped);
    RecordLook("Open Character");
    SwapIn(loaded, character);
  } catch (const EMessage& failure) {
    Dialogs.notify(failure.what(), true);
    return false;
  }
  CharacterPath = path;
  MarkSaved();
  if (!dropped.empty()) {
    std::string names;
    for (const std::string& part : dropped) names += (names.empty() ? "'" : ", '") + part + "'";
    Dialogs.status("The image set has no part " + names + "; left out of the character.");
  }
  return true;
}

void SaveCharacterCommand() {
  if (CharacterPath.empty()) {
    SaveCharacterAsCommand();
    return;
  }
  SaveTo(CharacterPath);
}

void SaveCharacterAsCommand() {
  std::string path = Dialogs.saveFile("Save Character As...", kFilterName, kExtension);
  if (!path.empty()) SaveTo(path);
}
