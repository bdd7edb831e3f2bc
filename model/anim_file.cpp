#include "model/anim_file.h"

#include <cstring>

#include "errors/errors.h"
#include "model/anim_versions.h"
#include "os/save_file.h"
#include "os/stream.h"

namespace {
constexpr uint64_t kMinRecordBytes = 16;  // a record with an empty name

uint16_t U16At(const unsigned char* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32At(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
float F32At(const unsigned char* p) {
  uint32_t bits = U32At(p);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

// Fills joint's id, name and position from the next record and returns its parent id. A
// record is decoded where it lies in the stream's buffer, with one bounds check for all its
// fields: a large animation is hundreds of thousands of records, and reading it field by field
// took half as long again. Only a name too long for the buffer is read on its own.
uint16_t ReadJoint(TReadStream& in, TJoint& joint) {
  const unsigned char* head = in.Peek(8);
  if (!head) throw EReadError(in.Path());
  int32_t nameLength = int32_t(U32At(head + 4));
  // A negative length, or one past the end, is a file that ends too early.
  if (nameLength < 0 || uint64_t(nameLength) + 16 > in.Remaining()) throw EReadError(in.Path());
  size_t recordBytes = 16 + size_t(nameLength);
  joint.id = U16At(head);
  uint16_t parentId = U16At(head + 2);
  joint.parentId = parentId;
  if (recordBytes > TReadStream::kPeekLimit) {
    in.Skip(8);
    in.ReadText(joint.name, size_t(nameLength));
    joint.x = in.ReadF32();
    joint.y = in.ReadF32();
    return parentId;
  }
  const unsigned char* record = in.Peek(recordBytes);
  if (!record) throw EReadError(in.Path());
  joint.name.assign(reinterpret_cast<const char*>(record + 8), size_t(nameLength));
  joint.x = F32At(record + 8 + nameLength);
  joint.y = F32At(record + 12 + nameLength);
  in.Skip(recordBytes);
  return parentId;
}
// Reads frame k of jointCount joints. slots holds, for each joint id, the first position of
// that id in the frame being read, so that a parent is found without walking the frame, with
// the walk's result: the earliest earlier joint with that id. A slot holds the frame's number
// (from 1) above the position, so slots left by earlier frames never match.
std::shared_ptr<TFrame> ReadFrame(TReadStream& in, uint32_t k, uint32_t jointCount,
                                  uint32_t* slots) {
  auto frame = std::make_shared<TFrame>();
  frame->num = int32_t(k);
  frame->joints.reserve(jointCount);  // parents point into it, so it never reallocates
  const uint32_t generation = (k + 1) << 16;
  // Most files number a frame's joints 0, 1, 2, ... in file order. While they do, the
  // earliest joint with id p is the one at position p and the table is not needed: it takes
  // a fifth of a large load (load/read-floor).
  bool idsArePositions = true;
  for (uint32_t position = 0; position < jointCount; ++position) {
    TJoint& joint = frame->joints.emplace_back();
    joint.frame = frame.get();
    uint16_t parentId = ReadJoint(in, joint);
    if (idsArePositions) {
      if (uint32_t(joint.id) == position) {
        if (parentId < position) joint.parent = &frame->joints[parentId];
        continue;
      }
      idsArePositions = false;
      for (uint32_t earlier = 0; earlier < position; ++earlier) {
        slots[earlier] = generation | earlier;
      }
    }
    // Looked up before the joint is noted, so a joint is never its own parent.
    uint32_t parentSlot = slots[parentId];
    if ((parentSlot & 0xFFFF0000u) == generation) {
      joint.parent = &frame->joints[parentSlot & 0xFFFF];
    }
    uint32_t& slot = slots[uint16_t(joint.id)];
    if ((slot & 0xFFFF0000u) != generation) slot = generation | position;
  }
  return frame;
}
}  // namespace

std::shared_ptr<TAnim> LoadAnim(const std::string& name, const TAnimVersions& versions) {
  return LoadAnimFile("animations/" + name, name, versions);
}

std::shared_ptr<TAnim> LoadAnimFile(const std::string& path, const std::string& name,
                                    const TAnimVersions& versions) {
  auto anim = std::make_shared<TAnim>();
  anim->name = name;
  anim->path = path;
  anim->version = WrittenAnimVersion(versions, path);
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

  // The first position of each joint id in the frame being read (ReadFrame), cleared once.
  std::vector<uint32_t> firstPositions(65536, 0);
  anim->framelist.reserve(frameCount);
  for (uint32_t k = 0; k < frameCount; ++k) {
    anim->framelist.push_back(ReadFrame(in, k, jointCount, firstPositions.data()));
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
  std::vector<bool> used(65536);
  for (const auto& frame : anim.framelist) {
    std::fill(used.begin(), used.end(), false);
    for (const TJoint& joint : frame->joints) {
      uint32_t parentId;
      if (joint.parent) {
        parentId = uint32_t(joint.parent->id);
      } else if (joint.parentId >= 0 && joint.parentId <= 65535 && !used[size_t(joint.parentId)]) {
        parentId = uint32_t(joint.parentId);  // as read: a file saved unchanged stays unchanged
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

namespace {
// Why anim cannot be written as a file, or empty when it can.
std::string WhyNotEncodable(const TAnim& anim) {
  if (anim.framelist.size() > 65535) return "it has more than 65535 frames";
  const size_t jointCount = anim.framelist.empty() ? 0 : anim.framelist[0]->joints.size();
  if (jointCount > 65535) return "a frame has more than 65535 joints";
  // For each id, the first joint of the frame that carries it: a joint's parent must be that
  // joint for its parent's id, or the file would read back with another parent.
  std::vector<const TJoint*> first(65536, nullptr);
  for (const auto& frame : anim.framelist) {
    if (frame->joints.size() != jointCount) return "its frames have different numbers of joints";
    std::string why;
    for (const TJoint& joint : frame->joints) {
      if (joint.id < 0 || joint.id > 65535) return "a joint id is outside 0..65535";
      if (joint.name.size() > size_t(INT32_MAX)) return "a joint name is too long";
      if (joint.parent && (joint.parent->id < 0 || joint.parent->id > 65535 ||
                           first[size_t(joint.parent->id)] != joint.parent)) {
        why = "a joint's parent is not the first earlier joint with its id";
        break;
      }
      if (!first[size_t(joint.id)]) first[size_t(joint.id)] = &joint;
    }
    for (const TJoint& joint : frame->joints) {
      if (joint.id >= 0 && joint.id <= 65535) first[size_t(joint.id)] = nullptr;
    }
    if (!why.empty()) return why;
  }
  return "";
}
}  // namespace

void WriteAnimFile(const TAnim& anim, const std::string& path) {
  const std::string refusal = WhyNotEncodable(anim);
  if (!refusal.empty()) throw EMessage("Could not save animation '" + path + "': " + refusal);
  const std::vector<uint8_t> bytes = EncodeAnim(anim);
  try {
    TSaveFile file(path);
    file.WriteAll(std::string(bytes.begin(), bytes.end()));
    file.Commit();
  } catch (const EWriteError& e) {
    throw EMessage("Could not save animation '" + path + "': " + e.what());
  }
}
