#include "render/scene_rig.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <tuple>

#include "errors/errors.h"
#include "model/bone.h"
#include "model/text.h"
#include "render/atlas.h"
#include "render/export_frames.h"

namespace {
// A joint is known by its place in the frame, its name and the joint it hangs on, so that the
// same place in two frames is one node only while it hangs in the same tree.
using TJointKey = std::tuple<int32_t, int32_t, std::string>;  // parent's id, place, name

struct TJointIds {
  std::map<TJointKey, int32_t> idOf;
  std::vector<const TJointKey*> keyOf;  // by id

  int32_t Of(int32_t parent, int32_t place, const std::string& name) {
    auto [it, added] = idOf.try_emplace({parent, place, name}, int32_t(keyOf.size()));
    if (added) keyOf.push_back(&it->first);
    return it->second;
  }
};

// Per frame, per place: the id of the joint there.
using TFrameIds = std::vector<std::vector<int32_t>>;

TFrameIds IdsOf(const TAnim& anim, TJointIds& ids) {
  TFrameIds frames;
  for (const auto& frame : anim.framelist) {
    std::vector<int32_t>& places = frames.emplace_back();
    const std::vector<TJoint>& joints = frame->joints;
    if (joints.size() > size_t(kMaxSceneJoints)) {
      throw EMessage("Cannot export a scene: a frame of '" + anim.name + "' has " +
                     std::to_string(joints.size()) + " joints, and a scene draws at most " +
                     IntToText(kMaxSceneJoints) + ".");
    }
    for (size_t k = 0; k < joints.size(); ++k) {
      const TJoint& joint = joints[k];
      // A parent is an earlier joint of the same frame.
      const int32_t parent = joint.parent ? places[size_t(joint.parent - joints.data())] : -1;
      places.push_back(ids.Of(parent, int32_t(k), joint.name));
    }
  }
  return frames;
}

double Normalised(double degrees) {
  degrees = std::remainder(degrees, 360.0);
  return degrees == -180 ? 180 : degrees;
}

// Where a joint's node lies and how it is turned, in the pose's own pixels (the frame's middle
// at 0, 0).
struct TNodePlace {
  double x = 0, y = 0, rotation = 0, scale = 0;
};

TNodePlace PlaceOf(const TJoint& joint, const TImageSet& set, int32_t zoom, int32_t half) {
  const TBone bone = BoneOf(joint, set.size, zoom);
  if (!joint.parent) return {bone.startX - half, bone.startY - half, 0, 0};
  TNodePlace place{bone.startX - half, bone.startY - half, bone.Rotation(), 0};
  auto strip = set.strips.find(joint.name);
  if (strip != set.strips.end() && strip->second->cellwidth > 0)
    place.scale = CellScale(bone, strip->second->cellwidth);
  return place;
}

// Every joint of frame as a pose relative to its parent's node.
void PoseFrame(const TFrame& frame, const std::vector<int32_t>& ids, const TSceneRig& scene,
               const TImageSet& set, int32_t zoom, const std::map<int32_t, int32_t>& indexOf,
               std::vector<TNodePose>& poses) {
  std::vector<TNodePlace> places(frame.joints.size());
  for (size_t k = 0; k < frame.joints.size(); ++k) {
    const TJoint& joint = frame.joints[k];
    places[k] = PlaceOf(joint, set, zoom, scene.drawn / 2);
    TNodePose pose{places[k].x, places[k].y, places[k].rotation, places[k].scale, true};
    if (joint.parent) {
      const TNodePlace& up = places[size_t(joint.parent - frame.joints.data())];
      const double turn = -up.rotation * std::numbers::pi / 180;
      const double dx = places[k].x - up.x, dy = places[k].y - up.y;
      pose.x = dx * std::cos(turn) - dy * std::sin(turn);
      pose.y = dx * std::sin(turn) + dy * std::cos(turn);
      pose.rotation = places[k].rotation - up.rotation;
    }
    pose.rotation = Normalised(pose.rotation);
    poses[size_t(indexOf.at(ids[k]))] = pose;
  }
}

// An absent joint holds the pose it had last (or first has), so that nothing moves while it
// is hidden and nothing jumps as it shows again.
void HoldAbsent(std::vector<std::vector<TNodePose>>& keys) {
  if (keys.empty()) return;
  for (size_t j = 0; j < keys[0].size(); ++j) {
    const TNodePose* last = nullptr;
    for (auto& frame : keys)
      if (frame[j].present) {
        last = &frame[j];
        break;
      }
    for (auto& frame : keys) {
      if (frame[j].present) {
        last = &frame[j];
      } else if (last) {
        frame[j] = *last;
        frame[j].present = false;
      }
    }
  }
}

// Node names distinct among the nodes that share a parent, some names taken already.
void NameSiblings(TRig& rig, const std::set<std::string>& taken) {
  std::map<int32_t, std::set<std::string>> used;
  for (TRigJoint& joint : rig.joints) {
    std::set<std::string>& names = used[joint.parent];
    if (names.empty()) {
      names = joint.parent < 0 ? taken : std::set<std::string>{"Sprite"};
    }
    // Part names are one byte a character; Godot reads UTF-8.
    const std::string base = SafeNodeName(NameToUtf8(TPartName(joint.part)), "joint");
    std::string name = base;
    for (int32_t n = 2; names.count(name); ++n) name = base + "_" + IntToText(n);
    names.insert(name);
    joint.node = name;
  }
}
}  // namespace

std::string SafeNodeName(const std::string& name, const std::string& fallback) {
  std::string safe = name;
  for (char& c : safe) {
    const uint8_t byte = uint8_t(c);
    if (byte < 0x20 || byte == 0x7F || std::string_view(".:@/\"%").find(c) != std::string::npos)
      c = '_';
  }
  return safe.empty() ? fallback : safe;
}

TSceneRig BuildSceneRig(const TDocument& doc) {
  CheckExportOptions(doc.options);
  if (doc.imageset.size <= 0) throw EMessage("Nothing to export: the image set's cell size is 0.");
  std::vector<std::shared_ptr<TAnim>> anims;
  std::vector<std::string> names;
  for (const auto& anim : doc.animations) {
    if (!anim || anim->framelist.empty()) continue;
    anims.push_back(anim);
    names.push_back(anim->name);
  }
  if (anims.empty()) throw EMessage("Nothing to export: no animation in the list has a frame.");
  names = DistinctNames(names);

  TSceneRig scene;
  const TFrameDrawing drawing = FrameDrawingFor(doc);
  scene.drawn = drawing.drawn;
  scene.side = drawing.side;
  scene.rootScale = double(drawing.side) / drawing.drawn;
  scene.frameMs = doc.options.frameMs;

  TJointIds ids;
  std::vector<TFrameIds> frameIds;
  std::map<std::vector<int32_t>, int32_t> rigOf;    // the joints' ids -> rig
  std::vector<std::map<int32_t, int32_t>> indexOf;  // per rig: joint id -> index in the rig
  int64_t keys = 0;
  for (size_t a = 0; a < anims.size(); ++a) {
    frameIds.push_back(IdsOf(*anims[a], ids));
    std::set<int32_t> used;
    for (const auto& frame : frameIds.back()) used.insert(frame.begin(), frame.end());
    const std::vector<int32_t> joints(used.begin(), used.end());  // parents first
    auto [it, added] = rigOf.try_emplace(joints, int32_t(scene.rigs.size()));
    if (added) {
      TRig& rig = scene.rigs.emplace_back();
      rig.node = names[a];
      std::map<int32_t, int32_t>& index = indexOf.emplace_back();
      for (const int32_t id : joints) {
        const auto& [parent, place, part] = *ids.keyOf[size_t(id)];
        const int32_t up = parent < 0 ? -1 : index.at(parent);
        const bool drawn = up >= 0 && !part.empty() && doc.imageset.strips.count(part) &&
                           doc.imageset.strips.at(part)->cellwidth > 0;
        index[id] = int32_t(rig.joints.size());
        rig.joints.push_back({part, "", up, place, drawn});
      }
    }
    keys += int64_t(anims[a]->framelist.size()) * int64_t(joints.size());
    if (keys > kMaxSceneKeys) {
      throw EMessage("Cannot export a scene: its animations hold more than " +
                     std::to_string(kMaxSceneKeys) +
                     " joint poses. Fewer or shorter animations would help.");
    }
    scene.animations.push_back({names[a], it->second, {}});
  }

  const bool several = scene.rigs.size() > 1;
  std::set<std::string> rigNames{"AnimationPlayer"};
  for (TRig& rig : scene.rigs) {
    if (several) {
      const std::string base = SafeNodeName(rig.node, "Rig");
      std::string name = base;
      for (int32_t n = 2; rigNames.count(name); ++n) name = base + "_" + IntToText(n);
      rigNames.insert(name);
      rig.node = name;
    } else {
      rig.node.clear();
    }
    NameSiblings(rig, several ? std::set<std::string>{} : rigNames);
  }

  for (size_t a = 0; a < anims.size(); ++a) {
    TRigAnimation& animation = scene.animations[a];
    const size_t joints = scene.rigs[size_t(animation.rig)].joints.size();
    const auto& frames = anims[a]->framelist;
    for (size_t f = 0; f < frames.size(); ++f) {
      animation.keys.emplace_back(joints);
      PoseFrame(*frames[f], frameIds[a][f], scene, doc.imageset, drawing.zoom,
                indexOf[size_t(animation.rig)], animation.keys.back());
    }
    HoldAbsent(animation.keys);
  }
  return scene;
}
