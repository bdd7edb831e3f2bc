#include "model/drawing_limbs.h"

#include <algorithm>
#include <set>
#include <utility>

std::vector<const TJoint*> PartBones(const TFrame& pose, const std::string& part) {
  std::vector<const TJoint*> bones;
  for (const TJoint& joint : pose.joints) {
    if (!joint.parent || joint.name != part) continue;
    bones.push_back(&joint);
    if (bones.size() == kBonesTried) break;
  }
  return bones;
}

namespace {
size_t Most(const std::vector<uint64_t>& counts) {
  return size_t(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// The part whose bones the bones of part continue, each from the end of one of them, with the
// index of that bone for each of part's; nothing when part starts no limb's later piece.
struct TLink {
  std::string parent;
  std::vector<size_t> side;  // per bone of part, the parent part's bone it continues
};

bool Continues(const TFrame& pose, const std::string& part, TLink& link) {
  std::vector<const TJoint*> bones = PartBones(pose, part);
  if (bones.size() < 2 || !bones[0]->parent->parent) return false;
  link.parent = bones[0]->parent->name;
  if (link.parent.empty() || link.parent == part) return false;
  std::vector<const TJoint*> parents = PartBones(pose, link.parent);
  link.side.clear();
  for (const TJoint* bone : bones) {
    auto found = std::find(parents.begin(), parents.end(), bone->parent);
    if (found == parents.end()) return false;
    link.side.push_back(size_t(found - parents.begin()));
  }
  return true;
}
}  // namespace

std::map<std::string, size_t> ChooseBones(
    const TFrame& pose, const std::map<std::string, std::vector<uint64_t>>& votes) {
  // Every bone of every part that has art, traced up its limb to the bone it starts from.
  std::map<std::string, TLink> links;
  for (const auto& [part, counts] : votes) {
    std::string at = part;
    std::set<std::string> seen{at};
    TLink link;
    while (Continues(pose, at, link) && seen.insert(link.parent).second) {
      links[at] = link;
      at = link.parent;
    }
  }
  auto root = [&](std::string part, size_t bone) {
    std::set<std::string> seen;
    for (auto found = links.find(part); found != links.end() && seen.insert(part).second;
         found = links.find(part)) {
      bone = found->second.side[bone];
      part = found->second.parent;
    }
    return std::pair{part, bone};
  };
  // Each limb's side: where most of all its parts' art lies.
  std::map<std::string, std::vector<uint64_t>> limbs;
  for (const auto& [part, counts] : votes)
    for (size_t bone = 0; bone < counts.size(); ++bone) {
      auto [limb, side] = root(part, bone);
      std::vector<uint64_t>& tally = limbs[limb];
      if (tally.size() <= side) tally.resize(side + 1, 0);
      tally[side] += counts[bone];
    }
  std::map<std::string, size_t> chosen;
  for (const auto& [part, counts] : votes) {
    if (counts.empty()) continue;
    size_t own = Most(counts);
    size_t near =
        size_t(std::count_if(counts.begin(), counts.end(), [](uint64_t n) { return n > 0; }));
    chosen[part] = own;
    if (near < 2) continue;  // its art lies near one bone only: that one
    const std::string limb = root(part, own).first;
    const size_t limbSide = Most(limbs[limb]);
    for (size_t bone = 0; bone < counts.size(); ++bone)
      if (root(part, bone) == std::pair{limb, limbSide}) {
        chosen[part] = bone;
        break;
      }
  }
  return chosen;
}
