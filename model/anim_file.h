// Animation files: a 5-byte header (lead byte, frame count F, joint count J, little-endian
// u8/u16/u16) followed by F x J joint records, frame by frame. A record is id (u16), parent
// id (u16), name length L (i32), L name bytes, x and y (f32).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "model/records.h"

// First position of each joint id within the frame being read, so that parents are found
// in constant time with exactly the result of a walk from the front of the frame. A slot
// holds the frame's sequence number (from 1) above the position, so entries left by earlier
// frames never match and a zero slot is empty; one 4-byte slot per id keeps the table small
// enough to stay in cache. The table comes zeroed from the system rather than written, so a
// small animation touches only the pages that its ids use. Good for 65535 frames of up to
// 65536 joints, which is all a file can announce.
struct TJointIndex {
  std::unique_ptr<uint32_t[], decltype(&std::free)> entries{
      static_cast<uint32_t*>(std::calloc(65536, sizeof(uint32_t))), &std::free};
  uint32_t generation = 0;  // the frame being read, from 1; 0 before the first
  TJointIndex() {
    if (!entries) throw std::bad_alloc();
  }
  void StartFrame() { ++generation; }
  uint32_t Slot(uint32_t position) const { return generation << 16 | position; }
};

// Sets joint.parent to the earliest joint already in frame.joints whose id is parentId, or
// leaves it none. The joint itself is not yet in the frame, so it is never its own parent.
// index must hold the positions of frame.joints; the joint is recorded once appended.
TJoint& ResolveParent(TJoint& joint, TFrame& frame, uint16_t parentId, const TJointIndex& index);

// Reads animations/ + name. The animation's name is name, unchanged.
// Raises EMessage "Could not find animation file '<name>'!" when the file cannot be opened,
// and EReadError when it ends before everything its header announces (a negative name
// length, or one past the end of the file, counts as such an end).
std::shared_ptr<TAnim> LoadAnim(const std::string& name);

// The same, from any path; name is what the animation is called and what messages quote.
std::shared_ptr<TAnim> LoadAnimFile(const std::string& path, const std::string& name);

// The file bytes for anim (lead byte 0). Every frame must have the joint count of the first.
// A root joint is written with a parent id that no earlier joint of its frame carries.
std::vector<uint8_t> EncodeAnim(const TAnim& anim);
