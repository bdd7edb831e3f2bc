// The character as a rig: a node per joint, nested by parent joint, each placed at its bone's
// start and turned along its bone, so that turning a node carries every joint and part below
// it; a sprite per drawn part; and every animation as one pose of every node per frame. The
// Godot scene (render/godot_scene.h) is written from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/document.h"

// One node's pose at one frame, in its parent node's frame of reference.
struct TNodePose {
  double x = 0, y = 0;   // pixels at the export's zoom
  double rotation = 0;   // degrees, clockwise on screen, -180..180
  double scale = 0;      // the sprite's uniform scale (bone length / cell width); 0 without one
  bool present = false;  // the frame has this joint; an absent one is hidden and holds the pose
                         // it had last
};

struct TRigJoint {
  std::string part;     // the joint's name, exactly as the frame gives it (may be empty)
  std::string node;     // the node's name: safe for Godot, distinct among its siblings
  int32_t parent = -1;  // index in the rig's joints (always an earlier one), -1: on the rig
  int32_t place = 0;    // index in the frame, which is the drawing order
  bool drawn = false;   // has a parent, a name and a strip in the set: holds a sprite
};

// Animations whose frames hold the same joints share a rig; a rig is shown only while one of
// its animations plays.
struct TRig {
  std::string node;               // the rig's own node when there are several, else empty
  std::vector<TRigJoint> joints;  // parents before their children
};

struct TRigAnimation {
  std::string name;                          // as the atlas names it (DistinctNames)
  int32_t rig = 0;                           // index in TSceneRig::rigs
  std::vector<std::vector<TNodePose>> keys;  // per frame, per joint of its rig
};

struct TSceneRig {
  std::vector<TRig> rigs;
  std::vector<TRigAnimation> animations;  // those with frames, in list order
  int32_t drawn = 0;      // pixels: the side the poses are placed in (the set's cell x zoom)
  int32_t side = 0;       // pixels: the frame side (drawn, or the frame size)
  double rootScale = 1;   // side / drawn: draws the character at the frame size
  int32_t frameMs = 100;  // milliseconds every frame lasts
};

// The most joints a frame may have: their places become z indices, which Godot keeps
// within -4096..4096.
constexpr int32_t kMaxSceneJoints = 4096;
// The most keys (a node's pose in a frame) a scene may hold, which bounds its text to about
// a hundred megabytes.
constexpr int64_t kMaxSceneKeys = 4'000'000;

// The rig of doc's animations at its zoom or frame size. Raises EMessage when an option is out
// of range, the set's cell size is 0, no animation has a frame, or the animations need more
// than kMaxSceneJoints joints in a frame or kMaxSceneKeys keys.
TSceneRig BuildSceneRig(const TDocument& doc);

// name as a Godot node name: '.', ':', '@', '/', '"' and '%' (which node paths give a meaning)
// and control characters become '_', and an empty name becomes fallback.
std::string SafeNodeName(const std::string& name, const std::string& fallback);
