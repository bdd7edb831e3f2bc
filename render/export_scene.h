// Exporting the character as a Godot 4 scene: NAME.tscn and, in the folder NAME/ beside it, the
// strip of every part it draws as a PNG.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"

struct TWrittenScene {
  std::string scene;                  // NAME.tscn
  std::vector<std::string> textures;  // NAME/PART.png, one per drawn part
  int32_t animations = 0;             // with frames
  int32_t rigs = 0;                   // one per distinct joint tree
  std::vector<std::string> notes;     // what the user should know: look rules left out
};

// The scene's textures' folder: path without its final ".tscn" (any case).
std::string SceneFolderFor(const std::string& path);

// Whether path names a .tscn file (any case).
bool IsScenePath(const std::string& path);

// Writes doc's character as a scene at path (which ends in .tscn) with its textures in
// SceneFolderFor(path), made when missing. Keys hold between frames when steps, else move
// smoothly. Every file goes to a temporary file first and all are moved into place together;
// a failure leaves no file behind (nor the folder, when this made it) and existing files
// unchanged. Raises EMessage with the user's text (as BuildSceneRig and GodotSceneText, or
// "Cannot write file 'PATH': REASON"). The set's look rules go with the scene for its
// random_look; a rules file that cannot be read is noted and left out.
TWrittenScene WriteScene(const TDocument& doc, const std::string& path, bool steps);
