// The animation loader on arbitrary file bytes: it either returns an animation whose links
// all stay inside their own frame, or raises the stream read failure. Anything else (a
// crash, a leak, an allocation far beyond the file's size) is a finding.
#include <cstdlib>

#include "errors/errors.h"
#include "fuzz/fuzz_files.h"
#include "model/anim_file.h"

namespace {
void CheckLinks(const TAnim& anim) {
  for (size_t k = 0; k < anim.framelist.size(); ++k) {
    const TFrame& frame = *anim.framelist[k];
    if (frame.num != int32_t(k)) std::abort();
    for (size_t j = 0; j < frame.joints.size(); ++j) {
      const TJoint& joint = frame.joints[j];
      if (joint.frame != &frame) std::abort();
      // A parent is always an earlier joint of the same frame.
      if (joint.parent && (joint.parent < frame.joints.data() || joint.parent >= &joint))
        std::abort();
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TFuzzFolder folder;
  std::string path = folder.Write("anim", data, size);
  try {
    CheckLinks(*LoadAnimFile(path, "anim"));
  } catch (const EReadError&) {
    // A file shorter than its header announces: the expected failure.
  }
  return 0;
}
