#include "model/anim_file.h"

#include <cstring>

#include "model/errors.h"
#include "platform/stream.h"

namespace {
constexpr uint64_t kMinRecordBytes = 16;  // a record with an empty name
}

TJoint& ResolveParent(TJoint& joint, TFrame& frame, uint16_t parentId, const TJointIndex& index) {
  joint.parent = nullptr;
  if (index.stamp[parentId] == index.generation) {
    joint.parent = &frame.joints[index.position[parentId]];
  }
  return joint;
}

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
  if (in.Remaining() < uint64_t(frameCount) * jointCount * kMinRecordBytes) throw EReadError();

  auto index = std::make_unique<TJointIndex>();
  anim->framelist.reserve(frameCount);
  for (uint32_t k = 0; k < frameCount; ++k) {
    auto frame = std::make_shared<TFrame>();
    frame->num = int32_t(k);
    frame->joints.reserve(jointCount);
    index->StartFrame();
    for (uint32_t j = 0; j < jointCount; ++j) {
      TJoint joint;
      joint.frame = frame.get();
      joint.id = in.ReadU16();
      uint16_t parentId = in.ReadU16();
      int32_t nameLength = in.ReadI32();
      if (nameLength < 0 || uint64_t(nameLength) > in.Remaining()) throw EReadError();
      joint.name.resize(size_t(nameLength));
      in.Read(joint.name.data(), size_t(nameLength));
      joint.x = in.ReadF32();
      joint.y = in.ReadF32();
      ResolveParent(joint, *frame, parentId, *index);
      uint16_t id = uint16_t(joint.id);
      if (index->stamp[id] != index->generation) {
        index->stamp[id] = index->generation;
        index->position[id] = uint32_t(frame->joints.size());
      }
      frame->joints.push_back(std::move(joint));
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
