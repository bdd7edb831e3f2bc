/*
 * Writes a rig and its animations as the text of one scene. GodotSceneText drives the rest: it
 * checks the animation names, gives each texture an id, then writes the textures, the script, the
 * animations and their library, and the nodes last, since they refer to ids declared above them.
 * Values reach both tracks and nodes through ValueText, so Changes compares exactly the rounded
 * text that would be written. JointPath likewise serves both track paths and parent attributes,
 * which have to agree. SceneTextureFiles stands apart and only chooses file names for the drawn
 * parts.
 */
#include "render/godot_scene.h"

#include <algorithm>
#include <numbers>
#include <set>

#include "errors/errors.h"
#include "model/text.h"
#include "render/godot_text.h"
#include "render/scene_look_script.h"

namespace {
// Digits kept in keys: a thousandth of a pixel, scales fine enough that a part a thousand
// pixels long is off by less than that, and angles fine enough that a bone a thousand pixels
// long ends within a hundredth of a pixel.
constexpr int kPixelDecimals = 3;
// Colour channels use this too: neighbouring 8-bit values lie about 0.0039 apart, so six digits
// keep them distinct.
constexpr int kRatioDecimals = 6;
constexpr int kAngleDecimals = 5;

// Both numbers lose trailing zeros and a negative zero: 1.5 and -0.0001 at three decimals give
// "Vector2(1.5, 0)".
std::string Vector2(double x, double y, int decimals) {
  return "Vector2(" + RoundedText(x, decimals) + ", " + RoundedText(y, decimals) + ")";
}

// Godot keeps rotations in radians: 90 degrees give "1.5708". Whole turns are kept, not reduced to
// one revolution.
std::string Radians(double degrees) {
  return RoundedText(degrees * std::numbers::pi / 180, kAngleDecimals);
}

// The part's name as UTF-8 for metadata and rules. A NUL is refused here, because Quoted would
// write it as an escape that Godot cannot keep.
std::string PartText(const std::string& part) {
  if (part.find('\0') != std::string::npos) {
    std::string shown = NameToUtf8(TPartName(part));
    // The replacement itself holds no NUL, so searching again from the same position moves on and
    // the loop ends.
    for (size_t at = shown.find('\0'); at != std::string::npos; at = shown.find('\0', at))
      shown.replace(at, 1, "\\0");
    throw EMessage("Cannot export a scene: the part name '" + shown +
                   "' holds a NUL character, which Godot cannot keep in a name.");
  }
  return NameToUtf8(TPartName(part));
}

// Bad UTF-8 has to be refused here: Quoted would replace the bytes without complaint, and the
// animation would end up under another name.
void CheckAnimationName(const std::string& name) {
  if (!IsUtf8(name) || name.find('\0') != std::string::npos) {
    throw EMessage("Cannot export a scene: the animation name '" + name +
                   "' is not text Godot can keep (it is not UTF-8).");
  }
  // Godot's animation libraries refuse these: they separate a library from its animation.
  if (name.find_first_of("/:,[") != std::string::npos) {
    throw EMessage(
        "Cannot export a scene: Godot's animation names cannot hold '/', ':', ',' or "
        "'[', and the animation '" +
        name + "' does. Renaming its file would help.");
  }
}

// The path of a rig's joint from the scene's root, as a node path and as a parent="" value.
std::string JointPath(const TRig& rig, int32_t joint) {
  // Collected from the joint up to its topmost ancestor, so joined in reverse: "hand" under "arm"
  // in the rig node "Rig1" gives "Rig1/arm/hand". A negative parent ends the walk, so each chain
  // of parents must reach one.
  std::vector<const std::string*> names;
  for (int32_t at = joint; at >= 0; at = rig.joints[size_t(at)].parent)
    names.push_back(&rig.joints[size_t(at)].node);
  // An empty rig node means that the joints hang straight from the scene's root, and the path then
  // starts at the topmost joint.
  if (!rig.node.empty()) names.push_back(&rig.node);
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + **it;
  return path;
}

// One property of one node over every frame of the rig's animations.
enum class TChannel { Position, Rotation, Scale, Visible };

// Each channel has its own rounding, fixed here so that a node's resting value and its track keys
// never differ in their last digit. Scale is one number, written for both axes.
std::string ValueText(const TNodePose& pose, TChannel channel) {
  switch (channel) {
    case TChannel::Position:
      return Vector2(pose.x, pose.y, kPixelDecimals);
    case TChannel::Rotation:
      return Radians(pose.rotation);
    case TChannel::Scale:
      return Vector2(pose.scale, pose.scale, kRatioDecimals);
    case TChannel::Visible:
      return pose.present ? "true" : "false";
  }
  // Reached only by a value outside the enumeration; each enumerator returns above.
  return "";
}

// These must be Godot's own property names, since they end the track's path after the colon, as in
// "Rig1/arm:rotation".
const char* PropertyOf(TChannel channel) {
  switch (channel) {
    case TChannel::Position:
      return "position";
    case TChannel::Rotation:
      return "rotation";
    case TChannel::Scale:
      return "scale";
    case TChannel::Visible:
      return "visible";
  }
  return "";
}

// Whether a channel of a joint changes anywhere in the rig's animations: only then is it a
// track; otherwise the node holds it.
bool Changes(const TSceneRig& scene, int32_t rig, size_t joint, TChannel channel) {
  // Empty means that no frame has been seen yet; this works because ValueText gives some text for
  // each of the four channels.
  std::string first;
  for (const TRigAnimation& animation : scene.animations) {
    if (animation.rig != rig) continue;
    for (const auto& frame : animation.keys) {
      // Comparing the rounded text keeps noise from making a track: 10.0001 and 10.0004 are both
      // "10" at three decimals.
      const std::string value = ValueText(frame[joint], channel);
      if (first.empty()) first = value;
      if (value != first) return true;
    }
  }
  return false;
}

// The rig's first pose: the first frame of its first animation.
const std::vector<TNodePose>& FirstPose(const TSceneRig& scene, int32_t rig) {
  // JointNodes takes the resting values from this pose. For a channel without a track that is the
  // right value in every frame, since Changes found them all alike. The animation must have at
  // least one frame.
  for (const TRigAnimation& animation : scene.animations)
    if (animation.rig == rig) return animation.keys.front();
  throw EMessage("Cannot export a scene: a rig without an animation.");
}

// Tracks as Godot writes them, less what it reads as the default when left out (a track that
// is enabled, not imported and wraps round the loop; linear interpolation; keys without
// easing), which is a third of a scene's text.
struct TTrackWriter {
  std::string text;
  // The number of the next track. Visibility tracks of rigs and per-frame tracks share it, so the
  // numbering runs from 0 without gaps.
  int32_t count = 0;
  std::string times;  // the key times, the same for every per-frame track of the animation
  // When set, per-frame tracks hold each key until the next instead of blending.
  bool steps = false;

  // Appends one track. keyTimes and values are lists already joined with commas and must have the
  // same number of entries, as Godot pairs them by position.
  void Add(const std::string& path, const char* property, int interpolation,
           const std::string& keyTimes, bool discrete, const std::string& values) {
    const std::string at = "tracks/" + std::to_string(count++) + "/";
    text += at + "type = \"value\"\n";
    text += at + "path = NodePath(" + Quoted(path + ":" + property) + ")\n";
    if (interpolation != 1) text += at + "interp = " + std::to_string(interpolation) + "\n";
    text += at + "keys = {\n\"times\": PackedFloat32Array(" + keyTimes + "),\n";
    // Godot's update modes: 0 blends between keys, 1 is discrete and holds a key's value until the
    // next.
    text += "\"update\": " + std::string(discrete ? "1" : "0") + ",\n";
    text += "\"values\": [" + values + "]\n}\n";
  }

  // Writes one key per frame, repeated values included, because all these tracks share the list in
  // times. That list must therefore be filled before the first call.
  void PerFrame(const std::string& path, TChannel channel, const TRigAnimation& animation,
                size_t joint) {
    std::string values;
    for (const auto& frame : animation.keys)
      values += (values.empty() ? "" : ", ") + ValueText(frame[joint], channel);
    // Godot's interpolation kinds: 1 linear, 3 linear the short way round an angle.
    const int interpolation = channel == TChannel::Rotation ? 3 : 1;
    // A true/false value has nothing between its keys to blend, so visibility is discrete even
    // when the rest is smooth.
    const bool discrete = steps || channel == TChannel::Visible;
    Add(path, PropertyOf(channel), interpolation, times, discrete, values);
  }
};

// The id is index + 1, and GodotSceneText builds the library's references by the same rule; the
// two must change together.
std::string AnimationResource(const TSceneRig& scene, const TRigAnimation& animation, size_t index,
                              bool steps) {
  const double seconds = scene.frameMs / 1000.0;
  TTrackWriter tracks;
  tracks.steps = steps;
  // Each time is multiplied out rather than summed, so rounding errors do not pile up: at 40 ms
  // the keys are 0, 0.04, 0.08 and so on.
  for (size_t f = 0; f < animation.keys.size(); ++f) {
    tracks.times += (f ? ", " : "") + RoundedText(double(f) * seconds, 6);
  }
  // With several rigs only this animation's is shown.
  if (scene.rigs.size() > 1) {
    // Every rig gets a key, the hidden ones too: otherwise the rig of the animation played before
    // would stay on screen after a switch.
    for (size_t r = 0; r < scene.rigs.size(); ++r) {
      tracks.Add(scene.rigs[r].node, "visible", 1, "0", true,
                 int32_t(r) == animation.rig ? "true" : "false");
    }
  }
  const TRig& rig = scene.rigs[size_t(animation.rig)];
  for (size_t j = 0; j < rig.joints.size(); ++j) {
    const std::string path = JointPath(rig, int32_t(j));
    // Changes looks at all the rig's animations, so a channel that stands still in this one still
    // gets a track if another moves it. Without it, the value left by the other animation would
    // remain.
    for (TChannel channel : {TChannel::Visible, TChannel::Position, TChannel::Rotation}) {
      if (Changes(scene, animation.rig, j, channel)) tracks.PerFrame(path, channel, animation, j);
    }
    // Scale belongs to the Sprite child and not to the joint: on the joint it would pass on to all
    // joints nested below. Joints that are not drawn have no such child.
    if (rig.joints[j].drawn && Changes(scene, animation.rig, j, TChannel::Scale))
      tracks.PerFrame(path + "/Sprite", TChannel::Scale, animation, j);
  }
  std::string text =
      "[sub_resource type=\"Animation\" id=\"Animation_" + std::to_string(index + 1) + "\"]\n";
  text += "resource_name = " + Quoted(animation.name) + "\n";
  // The last frame lasts its full time as well: 8 frames at 40 ms give 0.32, though the last key
  // is at 0.28.
  text += "length = " + RoundedText(double(animation.keys.size()) * seconds, 6) + "\n";
  // Godot's linear loop: from the end back to the start.
  text += "loop_mode = 1\n";
  text += "step = " + RoundedText(seconds, 6) + "\n";
  return text + tracks.text + "\n";
}

// Maps 0..255 to Godot's 0..1, so 128 becomes 0.501961. Alpha is fixed at 1, and look.cell plays
// no part.
std::string ModulateText(const TPartLook& look) {
  auto channel = [](uint8_t value) { return RoundedText(value / 255.0, kRatioDecimals); };
  return "Color(" + channel(look.red) + ", " + channel(look.green) + ", " + channel(look.blue) +
         ", 1)";
}

// Writes a Node2D for each joint and, below a drawn one, its Sprite. Godot needs a parent declared
// before its children, so rig.joints must list parents first. The pose is read by joint index and
// must have an entry for each joint.
std::string JointNodes(const TSceneRig& scene, int32_t r, const TDocument& doc,
                       const std::map<std::string, std::string>& textureIds) {
  const TRig& rig = scene.rigs[size_t(r)];
  const std::vector<TNodePose>& pose = FirstPose(scene, r);
  std::string text;
  for (size_t j = 0; j < rig.joints.size(); ++j) {
    const TRigJoint& joint = rig.joints[j];
    const TNodePose& at = pose[j];
    // A topmost joint hangs from the rig's node, or from the scene's root, written ".", when the
    // rig has none.
    const std::string parent =
        joint.parent < 0 ? (rig.node.empty() ? "." : rig.node) : JointPath(rig, joint.parent);
    text +=
        "[node name=" + Quoted(joint.node) + " type=\"Node2D\" parent=" + Quoted(parent) + "]\n";
    // Written only when false, since nodes are visible by default.
    if (!at.present) text += "visible = false\n";
    text += "position = " + ValueText(at, TChannel::Position) + "\n";
    text += "rotation = " + ValueText(at, TChannel::Rotation) + "\n";
    text += "metadata/part = " + Quoted(PartText(joint.part)) + "\n\n";
    if (!joint.drawn) continue;
    const TImageStrip& strip = *doc.imageset.strips.at(joint.part);
    const TPartLook look = PartLookOf(doc.look, joint.part);
    // Sprite2D needs at least one column, even for a strip without cells.
    const int32_t cells = std::max<int32_t>(int32_t(strip.cells.size()), 1);
    // With 4 cells, cells 0 to 3 are shown; -1 or 4 leaves the sprite hidden.
    const bool shown = look.cell >= 0 && look.cell < int32_t(strip.cells.size());
    text += "[node name=\"Sprite\" type=\"Sprite2D\" parent=" + Quoted(JointPath(rig, int32_t(j))) +
            "]\n";
    if (!shown) text += "visible = false\n";
    text += "texture_filter = 1\n";  // nearest: texels stay sharp, as in the sheets
    // self_modulate colours this sprite alone and is not inherited by nodes placed under it.
    text += "self_modulate = " + ModulateText(look) + "\n";
    // The tree follows the bones, so its order says nothing about depth; z_index sets which part
    // is drawn over which.
    text += "z_index = " + std::to_string(joint.place) + "\n";
    text += "scale = " + ValueText(at, TChannel::Scale) + "\n";
    // Throws std::out_of_range if the caller's names.textures has no entry for a drawn part.
    text += "texture = ExtResource(" + Quoted(textureIds.at(joint.part)) + ")\n";
    // Uncentred, the cell's top-left corner lies at the origin; the offset then lifts it by half
    // its height, so a cell 20 high gets (0, -10).
    text += "centered = false\n";
    // The middle of the cell's left edge is the node's origin, on the parent joint.
    text += "offset = " + Vector2(0, -strip.cellheight / 2.0, kPixelDecimals) + "\n";
    text += "hframes = " + std::to_string(cells) + "\n";
    // Godot accepts only frames below the number of columns; 0 is valid even for the hidden sprite
    // with a single column.
    text += "frame = " + std::to_string(shown ? look.cell : 0) + "\n";
    text += "metadata/part = " + Quoted(PartText(joint.part)) + "\n\n";
  }
  return text;
}

// A size above 1 means that something follows the opening bracket, so a comma is due. No parts
// give "[]".
std::string PartList(const std::vector<std::string>& parts) {
  std::string text = "[";
  for (const std::string& part : parts)
    text += (text.size() > 1 ? ", " : "") + Quoted(PartText(part));
  return text + "]";
}

// The look rules as a Godot dictionary: {"palettes": {NAME: [Color, ...]}, "tints": [{"parts":
// [...], "palette": NAME}], "cells": [[PART, ...]]}.
std::string RulesValue(const TLookRules& rules) {
  std::string palettes;
  for (const auto& [name, colours] : rules.palettes) {
    std::string list;
    // The 0 only fills the cell field, which ModulateText does not read.
    for (const TRgb& c : colours)
      list += (list.empty() ? "" : ", ") + ModulateText(TPartLook{0, c.r, c.g, c.b});
    palettes += (palettes.empty() ? "" : ", ") + Quoted(name) + ": [" + list + "]";
  }
  std::string tints;
  // The palette's name goes through Quoted just as the dictionary keys above do, so both sides of
  // the reference change alike.
  for (const TTintGroup& group : rules.tints) {
    tints += (tints.empty() ? "" : ", ") + std::string("{\"parts\": ") + PartList(group.parts) +
             ", \"palette\": " + Quoted(group.palette) + "}";
  }
  std::string cells;
  for (const TCellGroup& group : rules.cells)
    cells += (cells.empty() ? "" : ", ") + PartList(group.parts);
  return "{\n\"palettes\": {" + palettes + "},\n\"tints\": [" + tints + "],\n\"cells\": [" + cells +
         "]\n}";
}

// Works byte by byte, so a character of two UTF-8 bytes becomes two underscores. Different parts
// can give the same stem, as "a b" and "a.b" both give "a_b"; SceneTextureFiles tells them apart.
std::string SafeFileStem(const std::string& part) {
  std::string stem;
  for (char c : NameToUtf8(TPartName(part))) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    stem += plain ? c : '_';
  }
  return stem.empty() ? "part" : stem;
}

// Folding ASCII letters is enough, since SafeFileStem leaves no others, and it does not depend on
// the locale.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return text;
}
}  // namespace

// The set gives each part once and in sorted order, so the names do not depend on the order of
// rigs or joints. "Arm" and "arm" become "Arm.png" and "arm_2.png".
std::map<std::string, std::string> SceneTextureFiles(const TSceneRig& rig) {
  std::set<std::string> parts;
  for (const TRig& r : rig.rigs)
    for (const TRigJoint& joint : r.joints)
      if (joint.drawn) parts.insert(joint.part);
  std::map<std::string, std::string> files;
  std::set<std::string> taken;  // lower case
  for (const std::string& part : parts) {
    const std::string stem = SafeFileStem(part);
    std::string name = stem;
    // The number is added to the stem, not to the last attempt, so a third clash tries "_3" and
    // not "_2_3". Generated names are taken too, so a later part really named "arm_2" has to move
    // on.
    for (int32_t n = 2; taken.count(Lower(name)); ++n) name = stem + "_" + IntToText(n);
    taken.insert(Lower(name));
    files[part] = name + ".png";
  }
  return files;
}

// Needs at least one animation, and a texture in names for each drawn part. Animation names are
// checked before anything is built; part names are checked as the nodes and rules are written.
std::string GodotSceneText(const TSceneRig& scene, const TDocument& doc, const TSceneNames& names,
                           bool steps, const TLookRules& rules) {
  for (const TRigAnimation& animation : scene.animations) CheckAnimationName(animation.name);
  std::string resources;
  std::map<std::string, std::string> textureIds;
  // Counts the resources for load_steps: 5 textures and 3 animations give 1 + 5 + 1 + 3 + 1 = 11,
  // with the scene, the script and the library.
  int32_t steps_ = 1;  // the scene itself
  for (const auto& [part, path] : names.textures) {
    // Built before the entry goes into the map, so the ids start at "1_texture".
    const std::string id = std::to_string(textureIds.size() + 1) + "_texture";
    textureIds[part] = id;
    resources += "[ext_resource type=\"Texture2D\" path=" + Quoted(path) + " id=\"" + id + "\"]\n";
    ++steps_;
  }
  resources += "\n[sub_resource type=\"GDScript\" id=\"GDScript_look\"]\n";
  // Quoted turns the line breaks into escapes, so the whole script stays one string on one line.
  resources += "script/source = " + Quoted(SceneLookScript()) + "\n\n";
  ++steps_;
  std::string library = "[sub_resource type=\"AnimationLibrary\" id=\"AnimationLibrary_1\"]\n";
  library += "_data = {\n";
  for (size_t a = 0; a < scene.animations.size(); ++a) {
    resources += AnimationResource(scene, scene.animations[a], a, steps);
    library += "&" + Quoted(scene.animations[a].name) + ": SubResource(\"Animation_" +
               std::to_string(a + 1) + "\")" + (a + 1 < scene.animations.size() ? "," : "") + "\n";
    ++steps_;
  }
  // The library comes after the animations it refers to, since Godot resolves a sub-resource only
  // once it has been declared.
  resources += library + "}\n\n";
  ++steps_;

  std::string nodes = "[node name=" + Quoted(names.root) + " type=\"Node2D\"]\n";
  // 1 is Godot's default and is left out. Nine decimals, because an error here is multiplied into
  // everything below the root.
  if (scene.rootScale != 1)
    nodes += "scale = " + Vector2(scene.rootScale, scene.rootScale, 9) + "\n";
  nodes += "script = SubResource(\"GDScript_look\")\n";
  if (!rules.palettes.empty() || !rules.tints.empty() || !rules.cells.empty())
    nodes += "metadata/look_rules = " + RulesValue(rules) + "\n";
  nodes += "\n";
  // The first animation plays on load, so its rig is the one visible from the start.
  const int32_t firstRig = scene.animations.front().rig;
  for (size_t r = 0; r < scene.rigs.size(); ++r) {
    // A single rig gets no node of its own; its node name must then be empty, or the joints' paths
    // would name a parent that does not exist. Several rigs each need a name.
    if (scene.rigs.size() > 1) {
      nodes += "[node name=" + Quoted(scene.rigs[r].node) + " type=\"Node2D\" parent=\".\"]\n";
      if (int32_t(r) != firstRig) nodes += "visible = false\n";
      nodes += "\n";
    }
    nodes += JointNodes(scene, int32_t(r), doc, textureIds);
  }
  // By default the player resolves track paths from its parent, here the scene's root, which is
  // where JointPath starts.
  nodes += "[node name=\"AnimationPlayer\" type=\"AnimationPlayer\" parent=\".\"]\n";
  // The library with the empty name is Godot's default one, so its animations are played by their
  // bare names.
  nodes += "libraries = {\n&\"\": SubResource(\"AnimationLibrary_1\")\n}\n";
  nodes += "autoplay = &" + Quoted(scene.animations.front().name) + "\n";

  return "[gd_scene load_steps=" + std::to_string(steps_) + " format=3]\n\n" + resources + nodes;
}
