#include "model/anim_file.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "model/errors.h"
#include "platform/stream.h"

namespace {
constexpr uint64_t kMinRecordBytes = 16;  // a record with an empty name

// First position of each joint id within the frame being read, so that parents are found
// in constant time with exactly the result of a walk from the front of the frame. A slot
// holds the frame's sequence number (from 1) above the position, so entries left by earlier
// frames never match and a zero slot is empty; one 4-byte slot per id keeps the table small
// enough to stay in cache. The table comes zeroed from the system rather than written, so a
// small animation touches only the pages that its ids use. Good for 65535 frames of up to
// 65536 joints, which is all a file can announce.
//
// Most files number a frame's joints 0, 1, 2, ... in file order. While every joint so far
// carries its position as its id, the earliest joint with id p is simply the one at position
// p, so nothing is looked up or recorded: random reads of the table cost more than the rest
// of a large load. The first joint that breaks the pattern records the ones before it.
struct TJointIndex {
  std::unique_ptr<uint32_t[], decltype(&std::free)> entries{
      static_cast<uint32_t*>(std::calloc(65536, sizeof(uint32_t))), &std::free};
  uint32_t generation = 0;       // the frame being read, from 1; 0 before the first
  bool idsArePositions = false;  // every joint read so far in this frame has id == position
  TJointIndex() {
    if (!entries) throw std::bad_alloc();
  }
  void StartFrame() {
    ++generation;
    idsArePositions = true;
  }
  uint32_t Slot(uint32_t position) const { return generation << 16 | position; }
};

// The joints before position all carry their positions as ids: records each of them.
[[gnu::noinline]] void RecordInOrderJoints(TJointIndex& index, uint32_t position) {
  index.idsArePositions = false;
  for (uint32_t k = 0; k < position; ++k) index.entries[k] = index.Slot(k);
}

// Sets joint.parent to the earliest joint already in frame.joints whose id is parentId, or
// leaves it none, then records joint, which sits at position, under its id unless an earlier
// joint holds that id. The joint is not yet in the index when its parent is looked up, so it
// is never its own parent.
void Link(TJoint& joint, TFrame& frame, uint16_t parentId, uint32_t position, TJointIndex& index) {
  if (index.idsArePositions) {
    if (uint32_t(joint.id) == position) {
      if (parentId < position) joint.parent = &frame.joints[parentId];
      return;
    }
    RecordInOrderJoints(index, position);
  }
  uint32_t parentSlot = index.entries[parentId];
  if (parentSlot >> 16 == index.generation) joint.parent = &frame.joints[parentSlot & 0xFFFF];
  uint32_t& slot = index.entries[uint16_t(joint.id)];
  if (slot >> 16 != index.generation) slot = index.Slot(position);
}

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
// record that fits the stream's buffer, as every ordinary one does, is decoded where it lies:
// the field-by-field reads cost more than everything else a load does.
uint16_t ReadJoint(TReadStream& in, TJoint& joint) {
  const unsigned char* head = in.Peek(8);
  if (!head) throw EReadError(in.Path());
  joint.id = U16At(head);
  uint16_t parentId = U16At(head + 2);
  int32_t nameLength = int32_t(U32At(head + 4));
  uint64_t left = in.Remaining() >= 8 ? in.Remaining() - 8 : 0;
  if (nameLength < 0 || uint64_t(nameLength) > left) throw EReadError(in.Path());
  size_t recordBytes = 16 + size_t(nameLength);
  if (recordBytes <= TReadStream::kPeekLimit) {
    const unsigned char* record = in.Peek(recordBytes);
    if (!record) throw EReadError(in.Path());
    joint.name.assign(reinterpret_cast<const char*>(record + 8), size_t(nameLength));
    joint.x = F32At(record + 8 + nameLength);
    joint.y = F32At(record + 12 + nameLength);
    in.Skip(recordBytes);
    return parentId;
  }
  in.Skip(8);
  joint.name.resize(size_t(nameLength));
  in.Read(joint.name.data(), size_t(nameLength));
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
  if (in.Remaining() < uint64_t(frameCount) * jointCount * kMinRecordBytes)
    throw EReadError(in.Path());

  auto index = std::make_unique<TJointIndex>();
  anim->framelist.reserve(frameCount);
  for (uint32_t k = 0; k < frameCount; ++k) {
    auto frame = std::make_shared<TFrame>();
    frame->num = int32_t(k);
    frame->joints.reserve(jointCount);
    index->StartFrame();
    uint32_t j = 0;
    while (j < jointCount) {
      // Records that lie whole in what the stream has read ahead are decoded where they lie,
      // with one Skip for all of them: per-record stream calls cost more than the decoding.
      size_t buffered = 0;
      const unsigned char* start = in.Buffered(buffered);
      const unsigned char* p = start;
      const unsigned char* const end = start + buffered;
      for (; j < jointCount && end - p >= ptrdiff_t(kMinRecordBytes); ++j) {
        const uint32_t nameLength = U32At(p + 4);
        if (nameLength > size_t(end - p) - kMinRecordBytes) break;
        // Where the joint goes is taken before it is added rather than from emplace_back's
        // answer, which is read back from the vector: so the compiler still knows that its
        // name is empty and appends it with fewer checks. Room was reserved above.
        TJoint* const added = frame->joints.data() + frame->joints.size();
        frame->joints.emplace_back();
        TJoint& joint = *added;
        joint.id = U16At(p);
        joint.frame = frame.get();
        // Appending to the empty name skips the overlap checks of an assignment.
        joint.name.append(reinterpret_cast<const char*>(p + 8), nameLength);
        joint.x = F32At(p + 8 + nameLength);
        joint.y = F32At(p + 12 + nameLength);
        Link(joint, *frame, U16At(p + 2), j, *index);
        p += kMinRecordBytes + nameLength;
      }
      in.Skip(size_t(p - start));
      if (j == jointCount) break;
      // The next record runs past what is buffered, or past the end of the file.
      TJoint& joint = frame->joints.emplace_back();
      joint.frame = frame.get();
      Link(joint, *frame, ReadJoint(in, joint), j, *index);
      ++j;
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
