#include "model/anim_file.h"

#include <cstring>

#include "model/errors.h"
#include "platform/stream.h"

namespace {
constexpr uint64_t kMinRecordBytes = 16;  // a record with an empty name

// The first position of each joint id in the frame being read, so that a parent is found
// without walking the frame, with the walk's result: the earliest earlier joint with that id.
// A slot holds the frame's sequence number (from 1) above the position, so slots left by
// earlier frames never match and the table is cleared once per file, not once per frame.
struct TFirstPositions {
  std::vector<uint32_t> slots = std::vector<uint32_t>(65536, 0);
  uint32_t generation = 0;  // the frame being read, from 1

  TJoint* Find(TFrame& frame, uint16_t id) const {
    uint32_t slot = slots[id];
    return slot >> 16 == generation ? &frame.joints[slot & 0xFFFF] : nullptr;
  }
  void Note(uint16_t id, uint32_t position) {
    if (slots[id] >> 16 != generation) slots[id] = generation << 16 | position;
  }
};

// Fills joint's id, name and position from the next record and returns its parent id.
uint16_t ReadJoint(TReadStream& in, TJoint& joint) {
  joint.id = in.ReadU16();
  uint16_t parentId = in.ReadU16();
  int32_t nameLength = in.ReadI32();
  // A negative length, or one past the end, is a file that ends too early.
  if (nameLength < 0 || uint64_t(nameLength) > in.Remaining()) throw EReadError(in.Path());
  joint.name.resize(size_t(nameLength));
  in.Read(joint.name.data(), joint.name.size());
  joint.x = in.ReadF32();
  joint.y = in.ReadF32();
  return parentId;
}
}  // namespace

std::shared_ptr<TAnim> LoadAnim(const std::string& name) {
  return LoadAnimFile("animations/" + name, name);
}

std::shared_ptr<TAnim> LoadAnimFile(const std::string& path, const std::string& name) {
  auto anim = std::make_shared<TAnim>();
  anim->name = name;
  TReadStream in(path);
  if (!in.IsOpen()) throw EMessage("Could not find animation file '" + name + "'!");

  in.ReadU8();  // lead byte, ignored
  uint32_t frameCount = in.ReadU16();
  uint32_t jointCount = in.ReadU16();
  // A header that announces more records than the file can hold fails before anything is
  // allocated for them, exactly as reading them would fail at the end of the file.
  if (in.Remaining() < uint64_t(frameCount) * jointCount * kMinRecordBytes) {
    throw EReadError(path);
  }

  TFirstPositions firstPositions;
  anim->framelist.reserve(frameCount);
  for (uint32_t k = 0; k < frameCount; ++k) {
    auto frame = std::make_shared<TFrame>();
    frame->num = int32_t(k);
    frame->joints.reserve(jointCount);  // parents point into it, so it never reallocates
    ++firstPositions.generation;
    for (uint32_t position = 0; position < jointCount; ++position) {
      TJoint& joint = frame->joints.emplace_back();
      joint.frame = frame.get();
      uint16_t parentId = ReadJoint(in, joint);
      // Looked up before the joint is noted, so a joint is never its own parent.
      joint.parent = firstPositions.Find(*frame, parentId);
      firstPositions.Note(uint16_t(joint.id), position);
    }
    anim->framelist.push_back(std::move(frame));
  }
  return anim;
}

namespace {
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  PutU32(out, bits);
}
}  // namespace

std::vector<uint8_t> EncodeAnim(const TAnim& anim) {
  std::vector<uint8_t> out;
  uint32_t jointCount = anim.framelist.empty() ? 0 : uint32_t(anim.framelist[0]->joints.size());
  out.push_back(0);
  PutU16(out, uint32_t(anim.framelist.size()));
  PutU16(out, jointCount);
  for (const auto& frame : anim.framelist) {
    std::vector<bool> used(65536, false);
    for (const TJoint& joint : frame->joints) {
      uint32_t parentId;
      if (joint.parent) {
        parentId = uint32_t(joint.parent->id);
      } else {
        parentId = 65535;
        while (parentId > 0 && used[parentId]) --parentId;
      }
      PutU16(out, uint32_t(joint.id));
      PutU16(out, parentId);
      PutU32(out, uint32_t(joint.name.size()));
      out.insert(out.end(), joint.name.begin(), joint.name.end());
      PutF32(out, joint.x);
      PutF32(out, joint.y);
      used[uint16_t(joint.id)] = true;
    }
  }
  return out;
}
