/*
 * Writes a character as a Godot scene with one PNG strip per drawn part. WriteScene first builds
 * the rig, the texture names and the whole scene text in memory, and only then touches the disk.
 * Textures and scene each go to a TSaveFile, and CommitTogether puts them in place as one step.
 * TMadeFolder guards the texture folder meanwhile, removing one it created unless the commit
 * succeeded.
 */
#include "render/export_scene.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "codecs/png_writer.h"
#include "errors/errors.h"
#include "model/look.h"
#include "os/files.h"
#include "os/save_file.h"
#include "render/godot_scene.h"
#include "render/scene_rig.h"

namespace {
constexpr const char* kExtension = ".tscn";

// Changes only A to Z, so the bytes of other UTF-8 characters in a path pass through untouched.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return text;
}

// The strip as one image, its cells side by side, so that a sprite's hframes cut it exactly.
TRgbaImage WholeStrip(const TImageStrip& strip) {
  // A strip without cells still gives an image one cell wide, left fully transparent.
  const int32_t cells = std::max<int32_t>(int32_t(strip.cells.size()), 1);
  TRgbaImage image{strip.cellwidth * cells, strip.cellheight,
                   std::vector<uint8_t>(size_t(strip.cellwidth) * cells * strip.cellheight * 4)};
  const size_t row = size_t(strip.cellwidth) * 4;
  for (size_t c = 0; c < strip.cells.size(); ++c) {
    for (int32_t y = 0; y < strip.cellheight; ++y) {
      std::copy_n(&strip.cells[c].pixels[size_t(y) * row], row,
                  &image.pixels[(size_t(y) * size_t(image.width)) * 4 + c * row]);
    }
  }
  return image;
}

// The folder the textures go to: made when missing, and removed again unless the export
// completes.
struct TMadeFolder {
  std::string path;
  bool made = false;
  bool keep = false;

  explicit TMadeFolder(const std::string& folder) : path(folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return;
    // Looks at the link itself, so a link that leads nowhere is refused here as well.
    if (std::filesystem::exists(std::filesystem::symlink_status(folder, error))) {
      EWriteError failure("it is not a folder");
      failure.path = folder;
      throw failure;
    }
    if (!std::filesystem::create_directory(folder, error)) {
      EWriteError failure(error.message());
      failure.path = folder;
      throw failure;
    }
    made = true;
  }
  ~TMadeFolder() {
    std::error_code ignored;
    // Removes the folder only when it is empty, so anything else put there survives.
    if (made && !keep) std::filesystem::remove(path, ignored);
  }
};
}  // namespace

bool IsScenePath(const std::string& path) {
  // A bare ".tscn" doesn't count, as no name would remain for the folder.
  return path.size() > 5 && Lower(path.substr(path.size() - 5)) == kExtension;
}

std::string SceneFolderFor(const std::string& path) {
  return IsScenePath(path) ? path.substr(0, path.size() - 5) : path + ".files";
}

TWrittenScene WriteScene(const TDocument& doc, const std::string& path, bool steps) {
  const TSceneRig rig = BuildSceneRig(doc);
  const std::string folder = SceneFolderFor(path);
  const std::string folderName = LastPathComponent(folder);
  TSceneNames names{SafeNodeName(folderName, "Character"), {}};
  const std::map<std::string, std::string> files = SceneTextureFiles(rig);
  for (const auto& [part, file] : files) names.textures[part] = folderName + "/" + file;
  std::vector<std::string> notes;
  const TLookRules rules = RulesForRandomLooks(doc.imageset, notes);
  const std::string text = GodotSceneText(rig, doc, names, steps, rules);

  TWrittenScene written{path, {}, int32_t(rig.animations.size()), int32_t(rig.rigs.size()), notes};
  std::string concerned = path;
  try {
    // Declared before saves and so destroyed after them: the folder is removed last.
    TMadeFolder made(folder);
    std::vector<std::unique_ptr<TSaveFile>> saves;
    for (const auto& [part, file] : files) {
      concerned = folder + "/" + file;
      saves.push_back(std::make_unique<TSaveFile>(concerned));
      const std::vector<uint8_t> png = EncodePng(WholeStrip(*doc.imageset.strips.at(part)));
      saves.back()->WriteAll(std::string(png.begin(), png.end()));
      written.textures.push_back(concerned);
    }
    concerned = path;
    saves.push_back(std::make_unique<TSaveFile>(path));
    saves.back()->WriteAll(text);
    std::vector<TSaveFile*> together;
    for (const auto& save : saves) together.push_back(save.get());
    CommitTogether(together);
    made.keep = true;
  } catch (const EWriteError& e) {
    // The error's own path comes first, because a failed commit may concern a texture while
    // concerned already names the scene.
    throw EMessage("Cannot write file '" + (e.path.empty() ? concerned : e.path) +
                   "': " + e.what());
  }
  return written;
}
