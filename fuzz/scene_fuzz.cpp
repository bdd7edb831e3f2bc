// The Godot scene of an arbitrary animation file: whatever joint trees a file holds (deep
// chains, joints that come and go, many frames), building the rig and writing its text either
// succeeds or raises the user's message; a crash, a hang or memory far beyond the file's size
// is a finding.
#include "errors/errors.h"
#include "fuzz/fuzz_files.h"
#include "model/anim_file.h"
#include "render/godot_scene.h"
#include "render/scene_rig.h"

namespace {
std::shared_ptr<TImageStrip> Strip() {
  auto strip = std::make_shared<TImageStrip>();
  strip->cellwidth = 4;
  strip->cellheight = 2;
  strip->cells.push_back(TRgbaImage{4, 2, std::vector<uint8_t>(32, 255)});
  return strip;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TFuzzFolder folder;
  const std::string path = folder.Write("anim", data, size);
  TDocument doc;
  doc.imageset.size = 32;
  // Names the sample animations use, so that some joints draw.
  for (const char* part : {"head", "torso", "upperarm", "lowerarm", "hand"})
    doc.imageset.strips[part] = Strip();
  doc.look = DefaultLook(doc.imageset);
  try {
    doc.animations.push_back(LoadAnimFile(path, "anim"));
    const TSceneRig rig = BuildSceneRig(doc);
    TSceneNames names{"hero", {}};
    for (const auto& [part, file] : SceneTextureFiles(rig)) names.textures[part] = "hero/" + file;
    GodotSceneText(rig, doc, names, false);
  } catch (const EReadError&) {
  } catch (const EMessage&) {
  }
  return 0;
}
