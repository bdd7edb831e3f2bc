// The character as a Godot 4 scene (.tscn): a Node2D root with a built-in script for the look
// at run time, the rig's nodes nested by parent joint, a Sprite2D per drawn part holding its
// whole strip, and an AnimationPlayer with every animation. Textures are named by paths
// relative to the scene, so the scene and its folder work wherever they are copied in a
// project.
#pragma once

#include <map>
#include <string>

#include "model/document.h"
#include "model/look_rules.h"
#include "render/scene_rig.h"

struct TSceneNames {
  std::string root;                             // the root node's name (safe for Godot)
  std::map<std::string, std::string> textures;  // part -> its PNG, relative to the scene
};

// The PNG file name of every drawn part's strip: letters, digits, '-' and '_' only, distinct
// even where the file system ignores case, ending in ".png".
std::map<std::string, std::string> SceneTextureFiles(const TSceneRig& rig);

// The whole .tscn text. The look (cells, tints) is doc's; a cell outside its strip leaves the
// sprite hidden. Between keys, positions and scales move linearly and angles turn the short
// way, unless steps, where every key holds until the next. Raises EMessage for a part or
// animation name that Godot cannot hold (a NUL; an animation name with '/', ':', ',' or '[', or
// that is not UTF-8). The set's look rules go with the root as its "look_rules" metadata, which
// its script's random_look follows.
std::string GodotSceneText(const TSceneRig& rig, const TDocument& doc, const TSceneNames& names,
                           bool steps, const TLookRules& rules = {});
