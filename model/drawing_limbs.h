// Which of a part's bones a drawing's part is cut from, when the pose has it on several (the
// near and the far arm): the parts of one limb (upper arm, lower arm, hand) come from one side,
// so that art drawn on both arms in each part's layer does not give an upper arm from one arm
// and a lower arm from the other.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/records.h"

// A pose may name one part on many bones; beyond this many, the later ones are not tried.
constexpr size_t kBonesTried = 64;

// The joints that end part's bones in pose, in the pose's order (at most kBonesTried).
std::vector<const TJoint*> PartBones(const TFrame& pose, const std::string& part);

// votes: per part, the visible pixels of its art nearest to each of its bones (PartBones'
// order). Answers per part the bone to cut it from: the only bone its art lies near; else, for
// a part continuing a limb (each of its bones starts where one of another part's bones ends),
// the side of the limb that most of the limb's art lies nearest; else the bone most of its own
// art lies nearest. Ties go to the earlier bone.
std::map<std::string, size_t> ChooseBones(
    const TFrame& pose, const std::map<std::string, std::vector<uint64_t>>& votes);
